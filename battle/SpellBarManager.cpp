/*
 * Runs a spell bar: it builds a button frame for each hero in its slots, times the global
 * cooldown, gathers ultimate points and shows short notices. Start sets up the cooldown and the
 * ultimate, and Update then advances timers and displays every frame. The frame entries are the
 * state that building, handover and removal share, and their index must match
 * BattleManager::party. An empty entry may be filled and a filled one is left alone, so building
 * can be repeated after a change in the party.
 */
#include "battle/SpellBarManager.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/SpellButton.hpp"
#include "battle/SpellTable.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "core/TutorialLink.hpp"
#include "battle/ClassSpells.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellBarManager) {
    using S = SpellBarManager;
    t.Field("noGCD", &S::noGCD).Doc("The global cooldown is always complete.")
        .Field("ultsEnabled", &S::ultsEnabled)
            .Doc("The ultimate is available; on by itself after five cleared stages, except versus and the 5-hero arena.")
        .Field("maxUltPoints", &S::maxUltPoints, {1, record_range::kMaxUltPoints}).Doc("Ultimate points that fill the ultimate bar.")
        .Field("barTwo", &S::barTwo).Doc("This bar is bar two, for formation slots 6 to 10 in the ten-hero fight.")
        .Field("globalCDTimer", &S::globalCDTimer)
            .Doc("Seconds of the global cooldown elapsed; complete when it equals globalCooldown.")
        .Field("globalCooldown", &S::globalCooldown)
            .Doc("Length of the global cooldown in seconds; the game controller's setting replaces it at start.")
        .Field("ultimateSlider", &S::ultimateSlider).Doc("Slider showing the ultimate points gathered.")
        .Field("ultimatePoints", &S::ultimatePoints, {0, record_range::kMaxUltPoints})
            .Doc("Ultimate points gathered, from 0 to maxUltPoints; reset when the bar starts.")
        .Field("icons", &S::icons).Doc("Sprite name of every spell's icon, by spell ID.")
        .Field("iconColors", &S::iconColors)
            .Doc("Colour of every spell's icon, by spell ID, set on the button's \"Icon\" child.")
        .Field("ultBar", &S::ultBar).Doc("The ultimate points bar.")
        .Field("ultimateButton", &S::ultimateButton).Doc("The ultimate button, shown once the points are full.")
        .Field("tankButtons", &S::tankButtons).Doc("Button-set template of the Knight's and the Paladin's frames.")
        .Field("healerButtons", &S::healerButtons).Doc("Button-set template of the Priest's frames.")
        .Field("berserkerButtons", &S::berserkerButtons).Doc("Button-set template of the Berserker's frames.")
        .Field("mageButtons", &S::mageButtons).Doc("Button-set template of the Mage's and the Frost Mage's frames.")
        .Field("archerButtons", &S::archerButtons).Doc("Button-set template of the Archer's frames.")
        .Field("supportButtons", &S::supportButtons).Doc("Button-set template of the Monk's frames.")
        .Field("cooldownSpiral", &S::cooldownSpiral).Doc("Radial display of the global cooldown.")
        .Field("barOne", &S::barOne).Doc("On bar two: bar one, which receives the frames of slots 6 to 10.")
        .Field("spellDesText", &S::spellDesText)
            .Doc("Label for a spell's name and description; its parent is the description panel.")
        .Field("frameSpacing", &S::frameSpacing).Doc("Canvas units between two frames of a row.")
        .Field("rowSpacing", &S::rowSpacing)
            .Doc("Canvas units the second row of frames (slots 6 to 10) stands above the first.")
        .Method("GainUltimatePoints", &S::GainUltimatePoints)
        .Method("SpawnButtons", &S::SpawnButtons);
}

void SpellBarManager::Awake() {
    // Only a first take: Start renews bm, and both spawn functions renew both references, so a
    // manager that appears later is still picked up.
    gameController = GameController::gameController.get();
    bm = BattleManager::bm.get();
}

// The spell book page of the character menu (the object tagged "Menu").
TEMPLATE_CHILD_CONTRACT("CharacterMenu", "1/2/4", "");

void SpellBarManager::Start() {
    bm = BattleManager::bm.get();
    if (GameController* gc = GameController::gameController.get()) {
        globalCooldown = gc->globalCooldownLengthSeconds;
        // Starting complete lets the party act at once. Without a controller the two fields keep
        // their own values.
        globalCDTimer = globalCooldown;
    }
    // The spell book's page of the menu.
    if (GameObject* menu = world().FindWithTag("Menu"))
        if (GameObject* a = menu->GetChild(1))
            if (GameObject* b = a->GetChild(2))
                if (GameObject* page = b->GetChild(4)) page->SetActive(true);
    PartyManager* pm = PartyManager::pm.get();
    BattleManager* battle = bm.get();
    // The condition only switches the ultimate on; a value already set on the component survives.
    // Four cleared stages leave it as it was, five turn it on outside the arena and versus
    // battles.
    if (world().activeSceneIndex() != scenes::kFiveHeroArena && pm && pm->levelsCleared >= 5 && !(battle && battle->pvpBattle))
        ultsEnabled = true;
    // Cleared first so that the gain below ends at exactly the carried points instead of adding to
    // a leftover value.
    ultimatePoints = 0;
    if (ultsEnabled) {
        if (GameObject* b = ultBar.get()) b->SetActive(true);
        if (Slider* s = ultimateSlider.get()) {
            s->maxValue = static_cast<float>(maxUltPoints);
            s->value = 0.0f;
        }
        // Going through the gain function caps the carried points and runs the same test that
        // reveals the button, so a bar carried over full can show it at once.
        GainUltimatePoints(pm ? pm->ultPoints : 0);
    } else {
        if (GameObject* b = ultBar.get()) b->SetActive(false);
        if (GameObject* b = ultimateButton.get()) b->SetActive(false);
    }
}

void SpellBarManager::Update() {
    // The global cooldown measures battle time between actions.
    if (globalCDTimer < globalCooldown && !GameController::frozen)
        globalCDTimer += world().deltaTime() * GameController::battleSpeed;
    // Cuts the overshoot of the last frame, because complete means equal: with a 1 s cooldown,
    // 0.98 + 0.04 becomes 1.0, not 1.02.
    globalCDTimer = std::min(globalCDTimer, globalCooldown);
    // Placed after the timing, so it undoes any ResetGCD by the end of the next Update.
    if (noGCD) globalCDTimer = globalCooldown;
    // Bar two keeps its own timer but leaves the cooldown and ultimate displays alone.
    if (!barTwo) {
        if (Image* spiral = cooldownSpiral.get())
            spiral->fillAmount = globalCooldown > 0.0f ? globalCDTimer / globalCooldown : 1.0f;
        if (Slider* s = ultimateSlider.get()) {
            float goal = static_cast<float>(ultimatePoints);
            float step = 8.0f * world().deltaTime();
            // The slider follows the points at 8 per second, regardless of battle speed, and snaps
            // to the goal within one step so it cannot swing around it. Going from 10 to 13 takes
            // about 0.4 s.
            s->value = std::abs(goal - s->value) <= step ? goal : s->value + (goal > s->value ? step : -step);
        }
    }
    if (countingDown) {
        hideTimer += world().deltaTime();
        // The panel's time runs on while the battle is frozen and does not scale with battle
        // speed.
        if (hideTimer > 2.0f) {
            if (Text* text = spellDesText.get())
                if (GameObject* panel = text->gameObject()->parent()) panel->SetActive(false);
            countingDown = false;
        }
    }
}

void SpellBarManager::GainUltimatePoints(int32_t pointsGained) {
    // The uncapped sum decides whether the bar is full: 98 + 3 gives 101, so 100 is stored and the
    // button test follows.
    int32_t sum = ultimatePoints + pointsGained;
    ultimatePoints = std::min(maxUltPoints, sum);
    if (sum < maxUltPoints || !ultsEnabled) return;
    TutorialLink* tutorial = TutorialLink::Of(world());
    // Without a TutorialLink the button stays hidden, however many points there are.
    if (!tutorial || tutorial->tutorialStage < 30) return;
    // The activeSelf test plays the particles only when the button is revealed, not on each gain
    // while the bar is full.
    if (GameObject* button = ultimateButton.get(); button && !button->activeSelf()) {
        button->SetActive(true);
        if (auto* ult = button->GetComponent<UltimateAttackButton>()) ult->PlayParticles();
    }
}

void SpellBarManager::CannotChangeTarget() { ShowNotice("Cannot change target, they are protected by the front line."); }

void SpellBarManager::ShowSpellDescription(int32_t spellID) {
    BattleManager* battle = BattleManager::bm.get();
    // Only the ten-hero battle suppresses descriptions; with no battle manager they still show.
    // CannotChangeTarget calls ShowNotice directly, so its refusal appears in either case.
    if (battle && battle->tenManBoss) return;
    ShowNotice(SpellName(spellID) + "\n" + spelltable::Description(spellID));
}

void SpellBarManager::ShowNotice(const std::string& notice) {
    if (Text* text = spellDesText.get()) {
        text->text = notice;
        if (GameObject* panel = text->gameObject()->parent()) panel->SetActive(true);
    }
    // Restarting the timer gives a notice that replaces another its full time on the panel.
    hideTimer = 0.0f;
    countingDown = true;
}

Ref<GameObject>& SpellBarManager::Frame(int entry) {
    Ref<GameObject>* frames[] = {&frame1, &frame2, &frame3, &frame4, &frame5,
                                 &frame6, &frame7, &frame8, &frame9, &frame10};
    // Returns the entry itself, so callers can assign or reset it in place. Entries out of range
    // are clamped: -1 gives frame1 and 12 gives frame10.
    return *frames[entry < 0 ? 0 : (entry > 9 ? 9 : entry)];
}

void SpellBarManager::SpawnButtons() {
    if (barTwo)
        SpawnButtonsBarTwo();
    else
        SpawnButtonsBarOne();
}

void SpellBarManager::SpawnButtonsBarOne() {
    gameController = GameController::gameController.get();
    bm = BattleManager::bm.get();
    BuildFrames(0, 4);
    // BuildFrames does not check whether a hero has fallen, so this removes the frames it has just
    // made for fallen ones.
    CharacterDeath();
}

void SpellBarManager::SpawnButtonsBarTwo() {
    gameController = GameController::gameController.get();
    bm = BattleManager::bm.get();
    BattleManager* battle = bm.get();
    if (!battle || !battle->tenManBoss) return;
    BuildFrames(5, 9);
    // Both bars then refer to the same frame objects. Bar one needs them because its
    // CharacterDeath covers all ten entries in this battle.
    if (barTwo)
        if (SpellBarManager* one = barOne.get())
            for (int i = 5; i <= 9; ++i) one->Frame(i) = Frame(i);
}

Prefab SpellBarManager::FindClass(const GameObject* member) const {
    if (!member) return {};
    using Set = BaseCharacterClass::SpellBarButtons;
    // The first set in the bar's order among the member's hero components (a hero carries one).
    Set set = Set::None;
    // With several hero components the lowest enum value wins, so the order of SpellBarButtons
    // matters here as well as for the table below.
    for (const BaseCharacterClass* hero : member->GetComponents<BaseCharacterClass>())
        if (Set b = hero->BarButtons(); b != Set::None && (set == Set::None || b < set)) set = b;
    using S = SpellBarManager;
    // By set, in the enum's order.
    static constexpr Prefab S::*kSets[] = {nullptr,           &S::tankButtons,   &S::healerButtons, &S::berserkerButtons,
                                           &S::mageButtons,   &S::archerButtons, &S::supportButtons};
    // Must come before the lookup: the table's first entry is a null member pointer.
    if (set == Set::None) return {};
    return this->*kSets[static_cast<size_t>(set)];
}

void SpellBarManager::BuildFrames(int first, int last) {
    BattleManager* battle = bm.get();
    if (!battle) return;
    for (int i = first; i <= last && i < static_cast<int>(battle->party.size()); ++i) {
        GameObject* member = battle->party[static_cast<size_t>(i)].get();
        // Skipping filled entries makes repeated calls harmless: they add what is missing and
        // never a second frame for a slot.
        if (!member || Frame(i).get()) continue;
        // A member of no hero class (a pet) gets no frame.
        Prefab set = FindClass(member);
        if (!set) continue;
        GameObject* frame = world().Instantiate(set, gameObject()->transform.position(), gameObject());
        frame->transform.localScale = {1, 1, 1};
        // The offset is added to the template's own place. Entry 7 is column 2 of the second row,
        // so with the default spacings it stands 640 to the right and 190 up.
        if (auto* rect = frame->GetComponent<RectTransform>())
            rect->anchoredPosition = rect->anchoredPosition + Vector2{static_cast<float>(i % 5) * frameSpacing,
                                                                      static_cast<float>(i / 5) * rowSpacing};
        for (SpellButton* b : frame->GetComponentsInChildren<SpellButton>(true)) b->character = member;
        auto* unit = member->GetComponent<BaseCharacterClass>();
        std::vector<SpellButtonGeneric*> buttons = frame->GetComponentsInChildren<SpellButtonGeneric>(true);
        // The first two buttons in the order the search returns them take the hero's spells, so
        // the template's button order decides which is which. Further buttons keep the spellID of
        // the template.
        if (buttons.size() > 0 && unit) buttons[0]->spellID = unit->Spell1ID;
        if (buttons.size() > 1 && unit) buttons[1]->spellID = unit->Spell2ID;
        Frame(i) = frame;
    }
}

void SpellBarManager::CharacterDeath() {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return;
    // A bar with no frame at an entry passes over it below, so the wider range does no harm on
    // either bar.
    int last = battle->tenManBoss ? 9 : 4;
    for (int i = 0; i <= last && i < static_cast<int>(battle->party.size()); ++i) {
        GameObject* member = battle->party[static_cast<size_t>(i)].get();
        if (!member) continue;
        auto* unit = member->GetComponent<BaseCharacterClass>();
        GameObject* frame = Frame(i).get();
        // A disabled hero component marks a fallen hero; the object itself still stands in the
        // party.
        if (!unit || unit->enabled() || !frame) continue;
        // The buttons are read before the frame is destroyed, since they go with it. One activated
        // button is enough to complete the cooldown.
        for (SpellButtonGeneric* b : frame->GetComponentsInChildren<SpellButtonGeneric>(true))
            if (b->activated) globalCDTimer = globalCooldown;
        world().Destroy(frame);
        // Empties the entry at once, so a later BuildFrames can fill it without depending on when
        // the engine carries out the removal.
        Frame(i).reset();
    }
}
