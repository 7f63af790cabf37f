/*
 * Runs the spell bar's buttons frame by frame: a tap or the auto-cast asks for a cast, a grant
 * restarts the cooldowns at once, and Update sends the cast out when the battle is not frozen. The
 * bar's global cooldown timer is shared by the buttons, so one grant holds back the next; a
 * refused request may wait in a queued flag that Update retries. Generic buttons take their spell
 * from the table and keep pointers to hero and display parts between frames, so code that may
 * change those must be followed by a new lookup. Start finds the bar and records the resting
 * height that Update needs.
 */
#include "battle/SpellButton.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

// Two handles name the same object: the same three numbers, which are all a handle holds (read
// as one 8-byte and one 4-byte word).
template <class T>
bool SameHandle(const Ref<T>& a, const Ref<T>& b) {
    // The comparison below covers 12 bytes and relies on equal handles having equal bytes. A Ref
    // that grew a field or gained padding stops the build here instead of being compared in part.
    static_assert(sizeof(Ref<T>) == 12 && std::has_unique_object_representations_v<Ref<T>>);
    uint64_t a8, b8;
    uint32_t a4, b4;
    std::memcpy(&a8, &a, 8);
    std::memcpy(&b8, &b, 8);
    std::memcpy(&a4, reinterpret_cast<const unsigned char*>(&a) + 8, 4);
    std::memcpy(&b4, reinterpret_cast<const unsigned char*>(&b) + 8, 4);
    return ((a8 ^ b8) | (a4 ^ b4)) == 0;
}

// Where the world being stepped keeps its values of the battle's class-wide fields. Each world's
// value of such a field stays in place as values of new worlds are added, and is dropped only as
// its world goes, which moves the count of worlds made and gone: a place found stays the place
// while that count and the current world stand.
struct BattlePlaces {
    const bool* frozen = nullptr;
    const float* battleSpeed = nullptr;
    const Ref<BattleManager>* bm = nullptr;
    const Ref<GameController>* gc = nullptr;
    uint32_t world = 0;
    uint64_t worlds = 0;
};

const BattlePlaces& Places() {
    // One copy per thread, so threads stepping different worlds do not overwrite each other's
    // places. The null frozen pointer marks a copy that was never filled.
    thread_local BattlePlaces places;
    const uint32_t world = detail::CurrentWorldId();
    const uint64_t worlds = detail::g_worldsVersion.load(std::memory_order_relaxed);
    if (places.frozen && places.world == world && places.worlds == worlds) return places;
    places.frozen = &GameController::frozen.value();
    places.battleSpeed = &GameController::battleSpeed.value();
    places.bm = &BattleManager::bm.value();
    places.gc = &GameController::gameController.value();
    places.world = world;
    places.worlds = worlds;
    return places;
}

// A filled target list is not enough: the current target must also still resolve to an object.
bool EnemiesAt(const BattleManager* bm) { return bm && !bm->targets.empty() && bm->target.get() != nullptr; }

Color Lerp(Color a, Color b, float t) {
    // Callers pass 50 times the frame time, which exceeds 1 for frames longer than 0.02 s; without
    // the clamp the colour would overshoot its target.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

namespace spellbuttons {

void Blink(GameObject& button, Image* image, float& flashTimer, float dimRGB, float restY) {
    Blink(button, button.GetComponent<RectTransform>(), image, flashTimer, dimRGB, restY);
}

void Blink(GameObject& button, RectTransform* rect, Image* image, float& flashTimer, float dimRGB, float restY) {
    Vector3 p = button.transform.localPosition;
    button.transform.localPosition = {p.x, 30.0f, 0.0f};
    // Set from the rest height, not added to the present one, so calling this every frame does not
    // make the button climb: a rest height of -20 gives 10 each time.
    if (rect) rect->anchoredPosition.y = restY + 30.0f;
    World& w = button.world();
    // The phase runs on unscaled time while the colour step below uses the world's scaled time.
    // When the scaled step is 0 the phase goes on but the colour stands still.
    flashTimer += w.unscaledDeltaTime();
    if (image) {
        Color target = flashTimer < 0.1f ? Color{dimRGB, dimRGB, dimRGB, 1.0f} : Color::white();
        image->color = Lerp(image->color, target, 50.0f * w.deltaTime());
    }
    // Restarts from 0 and drops the excess, so a period lasts whole frames: at 0.03 s a frame it
    // ends on the seventh, at 0.21 s.
    if (flashTimer >= 0.2f) flashTimer = 0.0f;
}

void Lower(GameObject& button, float restY) { Lower(button, button.GetComponent<RectTransform>(), restY); }

void Lower(GameObject& button, RectTransform* rect, float restY) {
    Vector3 p = button.transform.localPosition;
    button.transform.localPosition = {p.x, 0.0f, 0.0f};
    if (rect) rect->anchoredPosition.y = restY;
}

// Must be read before the first Blink, as both Start methods do; read later, it would take the
// raised height for the resting one.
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
    // The row's values replace the template's before the speed factor is applied below, so the
    // factor scales the table's cooldown. Without a row the template's own cooldown is scaled.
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
    // Changes the field itself, so this may run once per button: a factor of 0.8 makes 10 s into 8
    // s, and a second pass would make it 6.4 s. A hero without statistics leaves the cooldown
    // unscaled.
    if (GameObject* hero = character.get())
        if (auto* stats = hero->GetComponent<Character1Stats>())
            spellCoolDown = spellCoolDown * spelltable::SpeedFactor(stats->speed, stats->baseSpeed);
    if (Slider* slider = coolDownSlider.get()) {
        slider->maxValue = spellCoolDown;
        slider->value = spellCoolDown;
    }
    // Elapsed time equal to the whole cooldown means ready, so the button can cast from the start.
    coolDownTimer = spellCoolDown;
    restY_ = spellbuttons::RestY(*gameObject());
    // Needs the bar found above, because the sprites and colours come from its lists.
    ApplyIcon();
    queued = false;
    activated = false;
    StartRoutine(SetSpellPriority());
}

// Names the same child that ApplyIcon looks up, so the two names must change together.
CHILD_CONTRACT(SpellButtonGeneric, "Icon", "Image");

void SpellButtonGeneric::ApplyIcon() {
    SpellBarManager* bar = SpellButton::spellMngr.get();
    // Negative IDs leave before the cast to size_t, which would turn them into huge indices.
    if (!bar || spellID < 0) return;
    size_t id = static_cast<size_t>(spellID);
    if (auto* image = GetComponent<Image>(); image && id < bar->icons.size()) image->sprite = bar->icons[id];
    // The icon's colour goes on the "Icon" child: the button's own colour shows its state.
    if (GameObject* icon = gameObject()->Find("Icon"))
        if (auto* image = icon->GetComponent<Image>()) {
            // Sprites and colours are two lists with their own lengths, so each is checked by
            // itself; an ID past the end of one leaves the template's value in place.
            if (id < bar->iconColors.size()) image->color = bar->iconColors[id];
            if (id < bar->icons.size()) image->sprite = bar->icons[id];
        }
}

Routine SpellButtonGeneric::SetSpellPriority() {
    // Until this resumes the list is empty, so the button cannot win the auto-cast choice, and a
    // tap that queues here does not clear the other generic buttons' waiting taps.
    co_await Wait(1.0);
    // Creation order: every button sees the same list, so all agree on a tie's winner.
    allButtons.clear();
    for (SpellButtonGeneric* b : world().FindObjectsOfType<SpellButtonGeneric>()) allButtons.emplace_back(b);
}

// Returns the kept parts if world, epoch and the eight handles all match, otherwise resolves
// again. Both ways the result is the same member object, rewritten in place, so a caller's pointer
// keeps its address but shows fresh values only after another call.
const SpellButtonGeneric::Parts& SpellButtonGeneric::Current() const {
    const World& w = gameObject()->world();
    const Parts& p = parts_;
    if (p.kept && p.world == w.id() && p.epoch == w.lookupEpoch() && SameHandle(p.barRef, SpellButton::spellMngr) &&
        SameHandle(p.heroRef, character) && SameHandle(p.labelRef, uniqueNameText) &&
        SameHandle(p.highlightRef, Highlight) && SameHandle(p.stunnedRef, stunnedIndicator) &&
        SameHandle(p.sliderRef, coolDownSlider) && SameHandle(p.ringRef, cooldownIndicator) &&
        SameHandle(p.gcdRef, gcdIndicator))
        return p;
    return Resolve(w);
}

// Copies the handles first and takes the pointers from those copies, so that Current later
// compares the fields with exactly what these pointers came from. A handle field added to Parts
// must be copied here, compared in Current and included in the world check below.
const SpellButtonGeneric::Parts& SpellButtonGeneric::Resolve(const World& w) const {
    Parts& p = parts_;
    p.barRef = SpellButton::spellMngr;
    p.heroRef = character;
    p.labelRef = uniqueNameText;
    p.highlightRef = Highlight;
    p.stunnedRef = stunnedIndicator;
    p.sliderRef = coolDownSlider;
    p.ringRef = cooldownIndicator;
    p.gcdRef = gcdIndicator;
    p.bar = p.barRef.get();
    p.hero = p.heroRef.get();
    p.label = p.labelRef.get();
    p.highlight = p.highlightRef.get();
    p.stunnedIndicator = p.stunnedRef.get();
    p.slider = p.sliderRef.get();
    p.ring = p.ringRef.get();
    p.gcd = p.gcdRef.get();
    p.image = GetComponent<Image>();
    p.rect = GetComponent<RectTransform>();
    p.unit = heroClass_.Of(p.hero);
    p.stats = p.hero ? heroStats_.Of(p.hero) : nullptr;
    p.health = p.hero ? heroHealth_.Of(p.hero) : nullptr;
    // A handle into another world would go unseen by this world's epoch: such parts are
    // resolved afresh every time.
    const uint32_t id = w.id();
    // A handle of generation 0 counts as belonging here whatever world it names.
    auto here = [id](const auto& ref) { return ref.rawGeneration() == 0 || ref.rawWorld() == id; };
    p.kept = here(p.barRef) && here(p.heroRef) && here(p.labelRef) && here(p.highlightRef) && here(p.stunnedRef) &&
             here(p.sliderRef) && here(p.ringRef) && here(p.gcdRef);
    p.world = id;
    p.epoch = w.lookupEpoch();
    return p;
}

// Without a class component the hero counts as not stunned but, by Fallen below, as fallen. A
// granted cast with no such component is therefore dropped by Update.
bool SpellButtonGeneric::Stunned(const Parts& p) { return p.unit && p.unit->stunned; }

bool SpellButtonGeneric::Fallen(const Parts& p) { return !p.unit || !p.unit->enabled(); }

bool SpellButtonGeneric::HeroStunned() const { return Stunned(Current()); }

bool SpellButtonGeneric::EnemiesExist() const { return EnemiesAt(BattleManager::bm.get()); }

// Looks at no more than the first five party entries and skips empty ones. The test is strict:
// with 1000 starting health, 799 counts and 800 does not.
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

void SpellButtonGeneric::ComboHighlight() { ComboHighlight(Current()); }

// Lit from 70% of the swing on, about 1.4 s into a 2 s swing. The result tells Update whether the
// image was switched and its parts need another look; an unchanged state returns false and costs
// no new lookup.
bool SpellButtonGeneric::ComboHighlight(const Parts& p) {
    Image* highlight = p.highlight;
    if (!highlight) return false;
    bool on = false;
    // The hero component named by the hero's class name (none for any other name); a button
    // still cooling shows no combo whatever the swing.
    Character1Stats* stats = Ready() ? p.stats : nullptr;
    // Resolve finds statistics only through a hero, so p.hero is set wherever stats is.
    if (BaseCharacterClass* unit = stats ? namedHero_.Of(*p.hero, stats->characterName) : nullptr) {
        on = unit->swingTimer >= 0.7f * stats->swingTime;
    }
    if (highlight->enabled() == on) return false;
    highlight->SetEnabled(on);
    return true;
}

void SpellButtonGeneric::WriteLabel(const Parts& p) {
    Text* label = p.label;
    if (!label || !p.hero) return;
    const int32_t current = p.health ? p.health->currentHealth : 0;
    const int32_t starting = p.health ? p.health->startingHealth : 0;
    // Gives the reference below something lasting to bind to when the hero has no statistics,
    // without building a string each frame.
    static const std::string kNoName;
    const std::string& name = p.stats ? p.stats->uniqueName : kNoName;
    // Written again only when the name or the health changed (or the label was written over).
    if (labelLine_.empty() || current != labelCurrent_ || starting != labelStarting_ || name != labelName_ ||
        label->text != labelLine_) {
        labelCurrent_ = current;
        labelStarting_ = starting;
        labelName_ = name;
        // The zero line height keeps the line break from moving down, so the name at the left and
        // the health, such as 80/100, at the right share one row. The height of 1em then restores
        // normal spacing.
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

// The order matters: a granted cast is first dropped for a stunned or fallen hero, then a queued
// tap is retried, then a grant is sent, so a tap granted by the retry can go out in the same
// frame. Cooldowns advance after that, and the auto-cast comes last, so its grant is sent by the
// next Update at the earliest.
void SpellButtonGeneric::Update() {
    // Each call that can run other code (a tap granted, a cast sent, a part shown or hidden)
    // is followed by a fresh look at the parts and the battle lock.
    const Parts* p = &Current();
    const BattlePlaces* battle = &Places();
    WriteLabel(*p);
    // Only a button that waits has anything to do with enemies present: the others skip the look.
    if ((activated || queued) && EnemiesAt(battle->bm->get())) {
        if (activated && (Stunned(*p) || Fallen(*p))) {
            // The cast is dropped: the global cooldown is given back, the spell's own stays spent.
            if (p->bar) p->bar->globalCDTimer = p->bar->globalCooldown;
            activated = false;
        }
        if (queued && !Stunned(*p)) {
            Activate();
            p = &Current();
            battle = &Places();
        }
        // While the battle is frozen the grant stays set and is tried again next frame, with its
        // cooldowns already restarted.
        if (activated && !*battle->frozen) {
            Spell();
            p = &Current();
            battle = &Places();
        }
    }
    // A new look is taken only if the highlight really switched, which spares the lookup in
    // ordinary frames.
    if (ComboHighlight(*p)) {
        p = &Current();
        battle = &Places();
    }
    bool stunned = Stunned(*p);
    if (GameObject* indicator = p->stunnedIndicator; indicator && indicator->activeSelf() != stunned) {
        indicator->SetActive(stunned);
        p = &Current();
        battle = &Places();
    }
    // The retry above skips a stunned hero, so a waiting tap ends here and is not cast when the
    // stun wears off.
    if (stunned) queued = false;
    Image* image = p->image;
    // Exact comparison works because the clamp below assigns spellCoolDown itself at the end. This
    // also resets the colour before each Blink, so the blend starts over every frame: at a 0.01 s
    // step, grey 0.5 goes to 0.75 in the white phase and gets no further.
    if (image) image->color = coolDownTimer != spellCoolDown ? kGrey : Color::white();
    if (activated || queued)
        spellbuttons::Blink(*gameObject(), p->rect, image, flashTimer, 0.5f, restY_);
    else
        spellbuttons::Lower(*gameObject(), p->rect, restY_);
    const bool frozen = *battle->frozen;
    // Battle speed stretches or shortens the wait: at speed 2 and 0.02 s a frame, a 4 s cooldown
    // takes about 100 frames. A frozen battle holds it.
    if (!frozen) coolDownTimer += world().deltaTime() * *battle->battleSpeed;
    coolDownTimer = std::min(coolDownTimer, spellCoolDown);
    if (Slider* slider = p->slider)
        slider->value = spellCoolDown - coolDownTimer;
    else if (Image* ring = p->ring)
        ring->fillAmount = spellCoolDown > 0.0f ? 1.0f - coolDownTimer / spellCoolDown : 0.0f;
    if (SpellBarManager* bar = p->bar; p->gcd && bar)
        p->gcd->fillAmount = bar->globalCooldown > 0.0f ? 1.0f - bar->globalCDTimer / bar->globalCooldown : 0.0f;
    AutoCast(*p, *battle->gc, frozen);
}

// Serves taps, Update's retry and the auto-cast alike. A grant needs no cast already pending, a
// full global cooldown, enemies present and the spell's own cooldown over. Both timers restart
// here, before the cast is sent, so other buttons are held back even while a freeze delays it.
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
        // The ultimate is not in the list of generic buttons, so its waiting tap is cleared
        // separately.
        if (bar)
            if (GameObject* ult = bar->ultimateButton.get())
                if (auto* u = ult->GetComponent<UltimateAttackButton>()) u->queued = false;
    }
}

// Called on each candidate by whichever button is choosing, so it must judge by its own hero and
// not the caller's. Spells 2, 3, 10 and 11 wait for a party member below 80% health, 1 and 27 need
// their hero in the first party place, and 4 needs its hero above 65%: with 1000 starting health,
// 700 passes and 600 does not.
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

// Every ready button makes the same choice over its own list and acts only if it is the winner, so
// no shared chooser is needed. The request goes through Activate, so while the global cooldown
// runs it is queued if queueing is on.
void SpellButtonGeneric::AutoCast(const Parts& p, const Ref<GameController>& controller, bool frozen) {
    // The cheap reads first: a button cooling, frozen or stunned needs no look at the controller.
    if (!Ready() || frozen || Stunned(p)) return;
    GameController* gc = controller.get();
    if (!gc || !gc->autoSpells) return;
    SpellButtonGeneric* best = nullptr;
    // Works as an upper bound: a priority of 5 or more is never chosen. With priorities 3, 1 and 1
    // the first of the two 1s wins, since an equal priority is skipped.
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
    // Drawn before the row is known, so a cast uses up rolls even when its routine takes none.
    std::vector<float> multipliers = spellrolls::RollMultipliers();
    std::vector<bool> crits = spellrolls::RollCrits(hero);
    BattleManager* bm = BattleManager::bm.get();
    bool online = bm && (bm->pvpBattle || bm->coopBattle);
    if (const spelltable::SpellRow* row = spelltable::Find(spellID); row && hero) {
        using spelltable::CastArgs;
        if (!online) {
            if (BaseCharacterClass* unit = spelltable::HeroComponent(hero, row->routine->heroClass)) {
                // Offline, routines that take no rolls get empty lists; online, both lists are
                // handed to Send, whatever the row says about offline arguments.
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
    // Fills the field this class declares, which hides the base's field of the same name; the
    // base's one is not set here.
    spellMngr = TaggedBar();
    button = GetComponent<Button>();
    if (Button* b = button.get()) {
        b->AddListener(WhileAlive(this, &UltimateAttackButton::Activate));
    }
    startY = gameObject()->transform.localPosition.y;
    restY_ = spellbuttons::RestY(*gameObject());
}

// Spell clears both flags and hides the object, but the rest of this pass still runs, so the
// button is left white and at its resting height for its next appearance.
void UltimateAttackButton::Update() {
    if (queued) Activate();
    if (activated && !GameController::frozen) Spell();
    Image* image = GetComponent<Image>();
    if (activated || queued) {
        // An active layout group would put the raised button back in its row.
        if (GameObject* parent = gameObject()->parent())
            if (auto* layout = parent->GetComponent<HorizontalLayoutGroup>()) layout->SetEnabled(false);
        // Dims toward black, and the colour is not reset beforehand as on the generic buttons, so
        // the blend builds up from frame to frame.
        spellbuttons::Blink(*gameObject(), image, flashTimer, 0.0f, restY_);
    } else {
        if (image) image->color = Color::white();
        spellbuttons::Lower(*gameObject(), restY_);
    }
}

// Needs a full global cooldown and combat. A tap with the cooldown full but no combat does
// nothing, while one during the cooldown waits if queueing is on and clears the generic buttons'
// waiting taps.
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
    // A tap made while the granted cast was waiting can have queued another; it is dropped with
    // this one.
    queued = false;
    if (GameController* gc = GameController::gameController.get()) gc->StartUltimate();
    if (SpellBarManager* bar = spellMngr.get()) bar->ResetULtimatePoints();
    gameObject()->SetActive(false);
}

// Sends a ray from the camera through the button's centre and places the burst on it, just beyond
// the near plane: with a near clip of 0.3 the direction is multiplied by 1.3. Nearer than the near
// plane it would not be drawn.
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

// The image is shown while the global timer is short of its full value; without a bar it keeps the
// state it has.
void SpellBlocker::Update() {
    SpellBarManager* bar = spellMngr.get();
    if (!bar) return;
    if (auto* image = GetComponent<Image>()) image->SetEnabled(bar->globalCDTimer < bar->globalCooldown);
}
