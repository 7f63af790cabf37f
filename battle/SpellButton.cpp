#include "battle/SpellButton.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/SpellTable.hpp"
#include "battle/Character1Stats.hpp"
#include "core/TutorialLink.hpp"
#include "core/HeroClasses.hpp"
#include "core/GameController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/TextFormat.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellButtonGeneric) {
    using S = SpellButtonGeneric;
    t.Field("character", &S::character)
            .Doc("The hero that owns the button; the spell bar sets it when it builds the hero's frame.")
        .Field("spellMngr", &S::spellMngr)
            .Doc("The spell bar; replaced in the first frame by the bar tagged \"SpellBarManager\".")
        .Field("spellID", &S::spellID)
            .Doc("The spell this button casts; the bar sets it from the hero's first or second spell.")
        .Field("spellCoolDown", &S::spellCoolDown)
            .Doc("The spell's cooldown in seconds after the speed factor; used for spells without a table row.")
        .Field("button", &S::button).Doc("The button that casts; the object's own Button is taken in the first frame.")
        .Field("coolDownSlider", &S::coolDownSlider)
            .Doc("Slider that fills as the cooldown runs; the first slider on the object or its parents is taken.")
        .Field("Highlight", &S::Highlight).Doc("Image shown while a combo is ready.")
        .Field("stunnedIndicator", &S::stunnedIndicator).Doc("Object shown while the hero is stunned.")
        .Field("cooldownIndicator", &S::cooldownIndicator)
            .Doc("Radial cooldown display, used when there is no slider.")
        .Field("gcdIndicator", &S::gcdIndicator).Doc("Radial display of the global cooldown; may be left empty.")
        .Field("uniqueNameText", &S::uniqueNameText).Doc("Label for the hero's name and health; may be left empty.")
        .Field("autoPriority", &S::autoPriority)
            .Doc("Rank of the spell in the auto-cast choice, lower first; a spell's table row sets its own.")
        .Method("Activate", &S::Activate);
}

REGISTER_COMPONENT(UltimateAttackButton) {
    using U = UltimateAttackButton;
    t.Field("button", &U::button)
            .Doc("The button that fires the ultimate; the object's own Button is taken in the first frame.")
        .Field("spellMngr", &U::spellMngr)
            .Doc("The spell bar; replaced in the first frame by the bar tagged \"SpellBarManager\".")
        .Field("particles", &U::particles).Doc("Burst template played in front of the camera when the button appears.")
        .Method("Activate", &U::Activate);
}

REGISTER_COMPONENT(SpellBlocker) {
    t.Field("spellMngr", &SpellBlocker::spellMngr)
            .Doc("The spell bar; replaced in the first frame by the bar tagged \"SpellBarManager\".");
}

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

namespace spellbuttons {

void Blink(GameObject& button, Image* image, float& flashTimer, float dimRGB, float restY) {
    Vector3 p = button.transform.localPosition;
    button.transform.localPosition = {p.x, 30.0f, 0.0f};
    if (auto* rect = button.GetComponent<RectTransform>()) rect->anchoredPosition.y = restY + 30.0f;
    World& w = button.world();
    flashTimer += w.unscaledDeltaTime();
    if (image) {
        Color target = flashTimer < 0.1f ? Color{dimRGB, dimRGB, dimRGB, 1.0f} : Color::white();
        image->color = Lerp(image->color, target, 50.0f * w.deltaTime());
    }
    if (flashTimer >= 0.2f) flashTimer = 0.0f;
}

void Lower(GameObject& button, float restY) {
    Vector3 p = button.transform.localPosition;
    button.transform.localPosition = {p.x, 0.0f, 0.0f};
    if (auto* rect = button.GetComponent<RectTransform>()) rect->anchoredPosition.y = restY;
}

float RestY(const GameObject& button) {
    auto* rect = button.GetComponent<RectTransform>();
    return rect ? rect->anchoredPosition.y : 0.0f;
}

}  // namespace spellbuttons

// ---------------------------------------------------------------- SpellButton

SpellBarManager* SpellButton::TaggedBar() const {
    GameObject* bar = world().FindWithTag("SpellBarManager");
    return bar ? bar->GetComponent<SpellBarManager>() : nullptr;
}

// ---------------------------------------------------------------- SpellButtonGeneric

void SpellButtonGeneric::Start() {
    if (const spelltable::SpellRow* row = spelltable::Find(spellID)) {
        spellCoolDown = row->coolDown;
        autoPriority = row->priority;
    }
    coolDownSlider = gameObject()->GetComponentInParent<Slider>();
    button = GetComponent<Button>();
    SpellButton::spellMngr = TaggedBar();
    if (Button* b = button.get()) {
        b->AddListener(WhileAlive(this, &SpellButtonGeneric::Activate));
    }
    if (GameObject* hero = character.get())
        if (auto* stats = hero->GetComponent<Character1Stats>())
            spellCoolDown = spellCoolDown * spelltable::SpeedFactor(stats->speed, stats->baseSpeed);
    if (Slider* slider = coolDownSlider.get()) {
        slider->maxValue = spellCoolDown;
        slider->value = spellCoolDown;
    }
    coolDownTimer = spellCoolDown;
    restY_ = spellbuttons::RestY(*gameObject());
    ApplyIcon();
    queued = false;
    activated = false;
    StartRoutine(SetSpellPriority());
}

CHILD_CONTRACT(SpellButtonGeneric, "Icon", "Image");

void SpellButtonGeneric::ApplyIcon() {
    SpellBarManager* bar = SpellButton::spellMngr.get();
    if (!bar || spellID < 0) return;
    size_t id = static_cast<size_t>(spellID);
    if (auto* image = GetComponent<Image>(); image && id < bar->icons.size()) image->sprite = bar->icons[id];
    // The icon's colour goes on the "Icon" child: the button's own colour shows its state.
    if (GameObject* icon = gameObject()->Find("Icon"))
        if (auto* image = icon->GetComponent<Image>()) {
            if (id < bar->iconColors.size()) image->color = bar->iconColors[id];
            if (id < bar->icons.size()) image->sprite = bar->icons[id];
        }
}

Routine SpellButtonGeneric::SetSpellPriority() {
    co_await Wait(1.0);
    // Creation order: every button sees the same list, so all agree on a tie's winner.
    allButtons.clear();
    for (SpellButtonGeneric* b : world().FindObjectsOfType<SpellButtonGeneric>()) allButtons.emplace_back(b);
}

bool SpellButtonGeneric::HeroStunned() const {
    BaseCharacterClass* unit = heroClass_.Of(character.get());
    return unit && unit->stunned;
}

bool SpellButtonGeneric::HeroFallen() const {
    BaseCharacterClass* unit = heroClass_.Of(character.get());
    return !unit || !unit->enabled();
}

bool SpellButtonGeneric::EnemiesExist() const {
    BattleManager* bm = BattleManager::bm.get();
    return bm && !bm->targets.empty() && bm->target.get() != nullptr;
}

bool SpellButtonGeneric::IsAnyoneDying() const {
    BattleManager* bm = BattleManager::bm.get();
    if (!bm) return false;
    size_t n = std::min<size_t>(5, bm->party.size());
    for (size_t i = 0; i < n; ++i) {
        GameObject* hero = bm->party[i].get();
        if (!hero) continue;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        if (health && static_cast<float>(health->startingHealth) * 0.8f > static_cast<float>(health->currentHealth))
            return true;
    }
    return false;
}

void SpellButtonGeneric::ComboHighlight() {
    Image* highlight = Highlight.get();
    if (!highlight) return;
    bool on = false;
    GameObject* hero = character.get();
    // The hero component named by the hero's class name (none for any other name); a button
    // still cooling shows no combo whatever the swing.
    Character1Stats* stats = Ready() ? heroStats_.Of(hero) : nullptr;
    if (BaseCharacterClass* unit = stats ? namedHero_.Of(*hero, stats->characterName) : nullptr) {
        on = unit->swingTimer >= 0.7f * stats->swingTime;
    }
    highlight->SetEnabled(on);
}

void SpellButtonGeneric::Update() {
    SpellBarManager* bar = SpellButton::spellMngr.get();
    GameObject* hero = character.get();
    if (Text* label = uniqueNameText.get(); label && hero) {
        Character1Stats* stats = heroStats_.Of(hero);
        PlayerCharHealth* health = heroHealth_.Of(hero);
        const int32_t current = health ? health->currentHealth : 0;
        const int32_t starting = health ? health->startingHealth : 0;
        static const std::string kNoName;
        const std::string& name = stats ? stats->uniqueName : kNoName;
        // Written again only when the name or the health changed (or the label was written over).
        if (labelLine_.empty() || current != labelCurrent_ || starting != labelStarting_ || name != labelName_ ||
            label->text != labelLine_) {
            labelCurrent_ = current;
            labelStarting_ = starting;
            labelName_ = name;
            labelLine_.assign("<line-height=0><align=left>");
            labelLine_ += name;
            labelLine_ += "\n<line-height=1em><align=right>";
            ui::AppendInt(labelLine_, current);
            labelLine_ += '/';
            ui::AppendInt(labelLine_, starting);
            labelLine_ += ' ';
            ui::SetInPlace(label->text, labelLine_);
        }
    }
    if (EnemiesExist()) {
        if (activated && (HeroStunned() || HeroFallen())) {
            // The cast is dropped: the global cooldown is given back, the spell's own stays spent.
            if (bar) bar->globalCDTimer = bar->globalCooldown;
            activated = false;
        }
        if (queued && !HeroStunned()) Activate();
        if (activated && !GameController::frozen) Spell();
    }
    ComboHighlight();
    bool stunned = HeroStunned();
    if (GameObject* indicator = stunnedIndicator.get()) indicator->SetActive(stunned);
    if (stunned) queued = false;
    Image* image = GetComponent<Image>();
    if (image) image->color = coolDownTimer != spellCoolDown ? kGrey : Color::white();
    if (activated || queued)
        spellbuttons::Blink(*gameObject(), image, flashTimer, 0.5f, restY_);
    else
        spellbuttons::Lower(*gameObject(), restY_);
    if (!GameController::frozen) coolDownTimer += world().deltaTime() * GameController::battleSpeed;
    coolDownTimer = std::min(coolDownTimer, spellCoolDown);
    if (Slider* slider = coolDownSlider.get())
        slider->value = spellCoolDown - coolDownTimer;
    else if (Image* ring = cooldownIndicator.get())
        ring->fillAmount = spellCoolDown > 0.0f ? 1.0f - coolDownTimer / spellCoolDown : 0.0f;
    if (Image* gcd = gcdIndicator.get(); gcd && bar)
        gcd->fillAmount = bar->globalCooldown > 0.0f ? 1.0f - bar->globalCDTimer / bar->globalCooldown : 0.0f;
    AutoCast();
}

void SpellButtonGeneric::Activate() {
    SpellBarManager* bar = SpellButton::spellMngr.get();
    GameController* gc = GameController::gameController.get();
    TutorialLink* tutorial = TutorialLink::Of(world());
    if (bar && gc && gc->enableDescriptions && !(tutorial && tutorial->tutorialMode)) bar->ShowSpellDescription(spellID);
    if (!activated && bar && bar->globalCDTimer == bar->globalCooldown && EnemiesExist() && Ready()) {
        activated = true;
        queued = false;
        bar->globalCDTimer = 0.0f;
        coolDownTimer = 0.0f;
    } else if (gc && gc->enableSpellQueueing) {
        // Only the last tap waits.
        queued = true;
        for (const Ref<SpellButtonGeneric>& other : allButtons)
            if (SpellButtonGeneric* b = other.get(); b && b != this) b->queued = false;
        if (bar)
            if (GameObject* ult = bar->ultimateButton.get())
                if (auto* u = ult->GetComponent<UltimateAttackButton>()) u->queued = false;
    }
}

bool SpellButtonGeneric::AutoCastCondition() const {
    switch (spellID) {
        case 2:
        case 3:
        case 10:
        case 11: return IsAnyoneDying();
        case 1:
        case 27: {
            BattleManager* bm = BattleManager::bm.get();
            GameObject* front = bm && !bm->party.empty() ? bm->party[0].get() : nullptr;
            return front && front == character.get() && !HeroStunned();
        }
        case 4: {
            if (HeroStunned()) return false;
            GameObject* hero = character.get();
            auto* health = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
            return health &&
                   static_cast<float>(health->currentHealth) > 0.65f * static_cast<float>(health->startingHealth);
        }
        default: return true;
    }
}

void SpellButtonGeneric::AutoCast() {
    GameController* gc = GameController::gameController.get();
    if (!gc || !gc->autoSpells || !Ready() || GameController::frozen || HeroStunned()) return;
    SpellButtonGeneric* best = nullptr;
    int32_t bestPriority = 5;
    for (const Ref<SpellButtonGeneric>& ref : allButtons) {
        SpellButtonGeneric* b = ref.get();
        if (!b || !b->Ready() || b->autoPriority >= bestPriority) continue;
        if (b->AutoCastCondition()) {
            best = b;
            bestPriority = b->autoPriority;
        }
    }
    if (best == this) Activate();
}

void SpellButtonGeneric::Spell() {
    activated = false;
    GameObject* hero = character.get();
    std::vector<float> multipliers = spellrolls::RollMultipliers();
    std::vector<bool> crits = spellrolls::RollCrits(hero);
    BattleManager* bm = BattleManager::bm.get();
    bool online = bm && (bm->pvpBattle || bm->coopBattle);
    if (const spelltable::SpellRow* row = spelltable::Find(spellID); row && hero) {
        using spelltable::CastArgs;
        if (!online) {
            if (BaseCharacterClass* unit = spelltable::HeroComponent(hero, row->routine->heroClass)) {
                bool rolls = row->routine->offlineArgs == CastArgs::CritsAndMultipliers;
                unit->StartSpell(spellID, rolls ? crits : std::vector<bool>{},
                                 rolls ? multipliers : std::vector<float>{});
            }
        } else if (auto* view = hero->GetComponent<NetworkView>()) {
            spelltable::Send(*view, *row, crits, multipliers);
        }
    }
    if (SpellBarManager* bar = SpellButton::spellMngr.get()) bar->GainUltimatePoints(3);
}

// ---------------------------------------------------------------- UltimateAttackButton

void UltimateAttackButton::Start() {
    gameController = GameController::gameController.get();
    spellMngr = TaggedBar();
    button = GetComponent<Button>();
    if (Button* b = button.get()) {
        b->AddListener(WhileAlive(this, &UltimateAttackButton::Activate));
    }
    startY = gameObject()->transform.localPosition.y;
    restY_ = spellbuttons::RestY(*gameObject());
}

void UltimateAttackButton::Update() {
    if (queued) Activate();
    if (activated && !GameController::frozen) Spell();
    Image* image = GetComponent<Image>();
    if (activated || queued) {
        if (GameObject* parent = gameObject()->parent())
            if (auto* layout = parent->GetComponent<HorizontalLayoutGroup>()) layout->SetEnabled(false);
        spellbuttons::Blink(*gameObject(), image, flashTimer, 0.0f, restY_);
    } else {
        if (image) image->color = Color::white();
        spellbuttons::Lower(*gameObject(), restY_);
    }
}

void UltimateAttackButton::Activate() {
    SpellBarManager* bar = spellMngr.get();
    GameController* gc = GameController::gameController.get();
    if (!bar || !gc) return;
    if (bar->globalCDTimer == bar->globalCooldown && gc->inCombat) {
        activated = true;
        queued = false;
        bar->ResetGCD();
    } else if (bar->globalCDTimer < bar->globalCooldown && gc->enableSpellQueueing) {
        queued = true;
        for (SpellButtonGeneric* b : world().FindObjectsOfType<SpellButtonGeneric>(true)) b->queued = false;
    }
}

void UltimateAttackButton::Spell() {
    if (GameController::frozen) return;
    activated = false;
    queued = false;
    if (GameController* gc = GameController::gameController.get()) gc->StartUltimate();
    if (SpellBarManager* bar = spellMngr.get()) bar->ResetULtimatePoints();
    gameObject()->SetActive(false);
}

void UltimateAttackButton::PlayParticles() {
    if (!particles) return;
    Camera* cam = Camera::Main(world());
    if (!cam) return;
    Vector2 screen = ComputeRect(gameObject()).center();
    Vector3 origin, direction;
    cam->ScreenPointToRay(screen, origin, direction);
    Vector3 point = origin + direction * (cam->nearClip + 1.0f);
    GameObject* camObject = cam->gameObject();
    world().Instantiate(particles, point, camObject->transform.rotation(), camObject);
}

// ---------------------------------------------------------------- SpellBlocker

void SpellBlocker::Start() {
    GameObject* bar = world().FindWithTag("SpellBarManager");
    spellMngr = bar ? bar->GetComponent<SpellBarManager>() : nullptr;
}

void SpellBlocker::Update() {
    SpellBarManager* bar = spellMngr.get();
    if (!bar) return;
    if (auto* image = GetComponent<Image>()) image->SetEnabled(bar->globalCDTimer < bar->globalCooldown);
}
