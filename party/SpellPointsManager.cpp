/*
 * Drives the spell page for one selected hero. ShowHero builds the hero's four icons, stores the
 * hero and then shows its first spell; from there a tap on an icon goes through UpdateSpellInfo,
 * which works out level, price and button state and pushes them to the page. The hero's components
 * hold the spell points, the multipliers and the two combat spell IDs, while upgradeCost,
 * upgradeOffered and shownSpellID follow the spell shown now. Upgrades charge the price
 * UpdateSpellInfo stored last, so a spell has to be shown before it is upgraded.
 */
#include "party/SpellPointsManager.hpp"

#include <algorithm>
#include <cstdio>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/ClassSpells.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "party/ListFrame.hpp"
#include "party/SpellPageButtons.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellPointsManager) {
    using S = SpellPointsManager;
    t.Field("spellIcons", &S::spellIcons)
        .Doc("Icon templates by spell ID; the generic spellIconTemplate serves a spell without one.")
        .Field("spellList", &S::spellList)
        .Doc("Object the selected hero's spell icons are built under.")
        .Field("spellInfoPanel", &S::spellInfoPanel)
        .Doc("Panel with the shown spell's name, icon and description.")
        .Field("spellNameText", &S::spellNameText)
        .Doc("Text that shows the shown spell's name and level.")
        .Field("spellInfo", &S::spellInfo)
        .Doc("Text that shows the shown spell's description.")
        .Field("pointsText", &S::pointsText)
        .Doc("Text that shows the player's gold, which pays for spell levels.")
        .Field("spellIconTemplate", &S::spellIconTemplate)
        .Doc("Template of a spell icon for a spell that has no icon of its own in spellIcons.")
        .Field("highlightPrefab", &S::highlightPrefab)
        .Doc("Template of the marker on the chosen spell icon.")
        .Field("spellNameAndIconPanel", &S::spellNameAndIconPanel)
        .Doc("Panel where the shown spell's large icon stands.")
        .Field("upgradeButton", &S::upgradeButton)
        .Doc("The button that spends spell points on the shown spell.")
        .Field("selectButtons", &S::selectButtons)
        .Doc("Buttons that put the shown spell in a combat slot, shown for an active spell once the hero may choose.")
        .Field("selectedCharacter", &S::selectedCharacter)
        .Doc("The hero whose spells the page shows.")
        .Field("costPerUpgradeLevel", &S::costPerUpgradeLevel)
        .Doc("Gold the spell's next level costs, by its current level from 0 to 9.")
        .Method("AutoSelectFirstSpell", &S::AutoSelectFirstSpell);
}

namespace {
// The upgrade stops once a multiplier reaches this.
constexpr float kMaxMultiplier = 2.0f;
// The points at which the mastery achievement is due. It does not stop upgrades itself: that is
// done by the level test in UpdateSpellInfo and by kMaxMultiplier in LevelUp.
constexpr int32_t kMaxSpellLevel = 10;
}  // namespace

// Both tables are cleared and then filled in ID order, so a spell's ID is its index in each.
void SpellPointsManager::Awake() {
    spellNames.clear();
    spellDescriptions.clear();
    for (int32_t id = 0, count = spellbook::Count(); id < count; ++id) {
        spellNames.push_back(spellbook::Name(id));
        spellDescriptions.push_back(spellbook::ShortDescription(id));
    }
    // The panel starts hidden only while no marker exists and BattleManager::bm is unset.
    // MoveHighlight and AutoSelectFirstSpell switch it on again once there is a spell to show.
    if (GameObject* panel = spellInfoPanel.get(); panel && !highlight && !BattleManager::bm) panel->SetActive(false);
}

void SpellPointsManager::OnEnable() {
    GameObject* menu = world().FindWithTag("Menu");
    StatsScreen* stats = menu ? menu->GetComponentInChildren<StatsScreen>(true) : nullptr;
    if (stats && stats->selectedCharacter) ShowHero(stats->selectedCharacter.get(), stats->selectedFrame.get());
}

// A null hero leaves the page as it was. A null entry still shows the hero's spells but keeps the
// earlier highlight and selectedFrame.
void SpellPointsManager::ShowHero(GameObject* hero, GameObject* entry) {
    if (!hero) return;
    if (Text* t = pointsText.get())
        if (const MoneyManager* wallet = MoneyManager::mm.get()) t->text = "Gold: " + std::to_string(wallet->currentGold);
    if (entry) HighlightSelected(entry);
    ShowClassSpells(hero);
    // Must be set before AutoSelectFirstSpell: UpdateSpellInfo reads level, multiplier text and
    // combat choice from selectedCharacter and would otherwise describe the previous hero.
    selectedCharacter = hero;
    AutoSelectFirstSpell();
}

std::string SpellPointsManager::IconSprite(int32_t spellID) { return spellbook::IconSprite(spellID); }

// A spell's own template wins and is used unchanged; otherwise the generic template is given the
// ID and the sprite. Returns nullptr when neither template is set, so callers must check the
// result.
GameObject* SpellPointsManager::MakeIcon(int32_t spellID, GameObject* parent) {
    const auto index = static_cast<size_t>(spellID);
    if (spellID >= 0 && index < spellIcons.size() && spellIcons[index])
        return world().Instantiate(spellIcons[index], parent);
    if (!spellIconTemplate) return nullptr;
    GameObject* made = world().Instantiate(spellIconTemplate, parent);
    if (auto* icon = made->GetComponent<SpellIcon>()) icon->spellID = spellID;
    if (auto* image = made->GetComponent<Image>()) image->sprite = IconSprite(spellID);
    return made;
}

void SpellPointsManager::MoveHighlight(GameObject* icon) {
    if (!icon) return;
    // A marker already queued for destruction would soon vanish from the new icon, so it is
    // dropped here and a fresh one made below.
    if (highlight && highlight->destroyPending()) highlight = {};
    if (!highlight && highlightPrefab) highlight = world().Instantiate(highlightPrefab, icon);
    GameObject* marker = highlight.get();
    if (!marker) return;
    // First among the icon's children: drawn beneath the icon's own picture.
    marker->SetParent(icon, false);
    marker->SetSiblingIndex(0);
    // Position, scale and rotation are reset so that nothing remains of the marker's placement
    // under its former parent.
    marker->transform.localPosition = {};
    marker->transform.localScale = {1, 1, 1};
    marker->transform.localRotation = Quaternion{};
    // ShowClassSpells hides the waiting marker by disabling its image, so it has to be enabled
    // again here.
    if (auto* image = marker->GetComponent<Image>()) image->SetEnabled(true);
    if (GameObject* panel = spellInfoPanel.get()) panel->SetActive(true);
}

// During combat neither the highlight nor selectedFrame changes. Without a GameController the call
// goes ahead as if out of combat.
void SpellPointsManager::HighlightSelected(GameObject* frame) {
    const GameController* gc = GameController::gameController.get();
    if (gc && gc->inCombat) return;
    HighlightRosterEntry(world(), frame);
    selectedFrame = frame;
}

// Does nothing when the first icon could not be made. An icon without a SpellIcon component cannot
// name its spell, so the ID then comes from ShownSpellIDs and the marker stays where it is.
void SpellPointsManager::AutoSelectFirstSpell() {
    GameObject* first = icon1.get();
    if (!first) return;
    if (GameObject* panel = spellInfoPanel.get()) panel->SetActive(true);
    if (auto* icon = first->GetComponent<SpellIcon>()) {
        MoveHighlight(first);
        UpdateSpellInfo(icon->spellID);
    } else {
        UpdateSpellInfo(ShownSpellIDs(selectedCharacter.get())[0]);
    }
}

bool SpellPointsManager::IsPassive(int32_t spellID) const {
    return std::find(allPassiveSpellIDs.begin(), allPassiveSpellIDs.end(), spellID) != allPassiveSpellIDs.end();
}

// Reaching the learn level exactly is enough. Without a GameController both later spells show as
// the placeholder, and a hero without statistics counts as level 0.
std::array<int32_t, 4> SpellPointsManager::ShownSpellIDs(const GameObject* character) const {
    const ClassSpellSet& tree = ClassSpellsOf(character);
    const GameController* gc = GameController::gameController.get();
    const Character1Stats* stats = character ? character->GetComponent<Character1Stats>() : nullptr;
    const int32_t level = stats ? stats->currentLevel : 0;
    const bool third = gc && level >= gc->thirdSpellLearnLevel;
    // The switch holds for every class alike, the Knight included.
    const bool passive = gc && gc->enableAdvancedSpells && level >= gc->passiveLearnLevel;
    return {tree.defaultSpell1, tree.defaultSpell2, third ? tree.thirdSpell : spellbook::kPlaceholder,
            passive ? tree.passiveSpell : spellbook::kPlaceholder};
}

// The order matters: the marker is moved off the icons before they are destroyed, as it is a child
// of one of them and would go too. The references are cleared before the new icons are made, so a
// spell whose icon cannot be made leaves its slot empty.
void SpellPointsManager::ShowClassSpells(GameObject* character) {
    // The marker outlives the icons it sat on: it waits on the page, hidden, for the next one.
    if (GameObject* marker = highlight.get(); marker && !marker->destroyPending()) {
        marker->SetParent(gameObject(), false);
        if (auto* image = marker->GetComponent<Image>()) image->SetEnabled(false);
    }
    for (Ref<GameObject>* icon : {&icon1, &icon2, &icon3, &icon4}) {
        if (GameObject* old = icon->get()) world().Destroy(old);
        *icon = {};
    }
    const std::array<int32_t, 4> ids = ShownSpellIDs(character);
    Ref<GameObject>* icons[] = {&icon1, &icon2, &icon3, &icon4};
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto id = static_cast<size_t>(ids[i]);
        if (GameObject* made = MakeIcon(static_cast<int32_t>(id), spellList.get())) *icons[i] = made;
    }
}

// A hero has three counters, not one per spell. The third-spell list is tested before parity
// because it holds both even and odd IDs: 13 reads spell3Points although it is odd, while 7 reads
// spell2Points and 6 reads spell1Points. LevelUp picks its counter by the same rule, and the two
// must stay in step.
int32_t SpellPointsManager::SpellLevel(const GameObject* character, int32_t spellID) const {
    if (IsPassive(spellID)) return 0;
    const Character1Stats* stats = character ? character->GetComponent<Character1Stats>() : nullptr;
    if (!stats) return 0;
    if (std::find(allSpell3IDs.begin(), allSpell3IDs.end(), spellID) != allSpell3IDs.end()) return stats->spell3Points;
    return spellID % 2 == 1 ? stats->spell2Points : stats->spell1Points;
}

std::string SpellPointsManager::MultiplierText(float value) {
    char buf[32];
    // Seven digits hide the float's rounding error: 1.1f prints as "1.1" and 1.0f as "1". The
    // longest such text fits well within the buffer.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string SpellPointsManager::PageText(int32_t spellID) const {
    if (spellID == spellbook::kPlaceholder) return "This spell is not Learned yet.";
    std::string text = spellbook::PageDescription(spellID);
    const Support* monk = selectedCharacter ? selectedCharacter->GetComponent<Support>() : nullptr;
    // The descriptions of spells 10 and 11 are completed with the hero's current multiplier, the
    // same field UpgradeMultiplier raises for them. A hero without a Support component gets "1".
    if (spellID == 10) text += MultiplierText(monk ? monk->singleHealMultiplier : 1.0f);
    if (spellID == 11) text += MultiplierText(monk ? monk->groupHealMultiplier : 1.0f);
    return text;
}

// Redraws everything that depends on the shown spell and can be called again for the same one, as
// happens after an upgrade. The hero comes from selectedCharacter, which may be empty: the level
// is then 0 and the combat choice stays hidden.
void SpellPointsManager::UpdateSpellInfo(int32_t spellID) {
    shownSpellID = spellID;
    if (GameObject* panel = spellNameAndIconPanel.get()) {
        if (GameObject* old = spellIcon.get()) world().Destroy(old);
        if (GameObject* big = MakeIcon(spellID, panel)) {
            big->SetSiblingIndex(0);
            // The large icon only shows; taps belong to the spell list.
            if (auto* b = big->GetComponent<Button>()) b->interactable = false;
            spellIcon = big;
        }
    }
    const int32_t level = SpellLevel(selectedCharacter.get(), spellID);
    const std::string& name = spellbook::Name(spellID);
    if (Text* t = spellNameText.get()) t->text = level > 0 ? name + "(+" + std::to_string(level) + ")" : name;

    // Levels 0 to 9 can be raised, one for each default price; at level 10 the offer ends. With
    // the default prices, level 3 costs entry 3, which is 450. A level beyond a shorter price
    // table costs 0.
    upgradeOffered = level <= 9 && !IsPassive(spellID);
    if (upgradeOffered) {
        const auto index = static_cast<size_t>(level);
        upgradeCost = index < costPerUpgradeLevel.size() ? costPerUpgradeLevel[index] : 0;
        upgradeText = "Upgrade: " + std::to_string(upgradeCost) + "g";
    } else {
        upgradeText.clear();
    }
    // When nothing is offered upgradeCost still holds an earlier price, so only the flag tells
    // whether it applies.
    if (SpendSpellPointsButton* b = upgradeButton.get()) b->Offer(spellID, upgradeOffered, upgradeCost);

    const GameController* gc = GameController::gameController.get();
    const Character1Stats* stats = selectedCharacter ? selectedCharacter->GetComponent<Character1Stats>() : nullptr;
    combatChoiceShown = gc && stats && stats->currentLevel >= gc->thirdSpellLearnLevel && gc->enableAdvancedSpells &&
                        !IsPassive(spellID);
    if (GameObject* buttons = selectButtons.get()) {
        buttons->SetActive(combatChoiceShown);
        // The ID is passed on even while the buttons are hidden, so they already match the shown
        // spell when they appear.
        for (SetCombatSpellButton* b : buttons->GetComponentsInChildren<SetCombatSpellButton>(true)) b->spellID = spellID;
    }

    if (Text* t = spellInfo.get()) t->text = PageText(spellID);
}

// The pointer leads straight into the hero's component, so writing through it changes the hero,
// and it must not be kept beyond that component's life. The result is nullptr when the hero lacks
// the class that owns the spell.
float* SpellPointsManager::UpgradeMultiplier(GameObject* c, int32_t spellID) {
    if (!c) return nullptr;
    auto knight = [&] { return c->GetComponent<Character1>(); };
    auto priest = [&] { return c->GetComponent<Healer>(); };
    auto berserker = [&] { return c->GetComponent<Berserker>(); };
    auto mage = [&] { return c->GetComponent<Mage>(); };
    auto archer = [&] { return c->GetComponent<Archer>(); };
    auto monk = [&] { return c->GetComponent<Support>(); };
    auto frost = [&] { return c->GetComponent<FrostMage>(); };
    auto paladin = [&] { return c->GetComponent<Paladin>(); };
// Both outcomes return, so a case that ends in this macro cannot fall through into the next.
#define PB_FIELD(getter, field)       \
    do {                              \
        auto* h = getter();           \
        return h ? &h->field : nullptr; \
    } while (0)
    switch (spellID) {
        case 0: PB_FIELD(knight, stunMultiplier);
        case 1: PB_FIELD(knight, defendMultiplier);
        case 2: PB_FIELD(priest, singleHealMultiplier);
        case 3: PB_FIELD(priest, groupHealMultiplier);
        case 4: PB_FIELD(berserker, berserkMultiplier);
        case 5: PB_FIELD(berserker, cleaveMultiplier);
        case 6: PB_FIELD(mage, shockMultiplier);
        case 7: PB_FIELD(mage, fireballMultiplier);
        case 8: PB_FIELD(archer, aimedShotMultiplier);
        case 9: PB_FIELD(archer, scatterShotMultiplier);
        case 10: PB_FIELD(monk, singleHealMultiplier);
        case 11: PB_FIELD(monk, groupHealMultiplier);
        case 12: PB_FIELD(knight, blessingMultiplier);
        case 13: PB_FIELD(priest, photonMultiplier);
        case 14: PB_FIELD(berserker, rageMultiplier);
        case 15:
            // Two classes share spell 15, so Mage is tried first and FrostMage after it. On a
            // FrostMage, spells 15 and 29 raise the same multiplier.
            if (Mage* m = mage()) return &m->cycloneMultiplier;
            PB_FIELD(frost, cycloneMultiplier);
        case 20: PB_FIELD(archer, takeCoverMultiplier);
        case 22: PB_FIELD(monk, ironFistMultiplier);
        case 24: PB_FIELD(frost, icicleMultiplier);
        case 25: PB_FIELD(frost, fireballMultiplier);
        case 26: PB_FIELD(paladin, holySwordMultiplier);
        case 27: PB_FIELD(paladin, protectMultiplier);
        case 28: PB_FIELD(paladin, magicBarrierMultiplier);
        case 29: PB_FIELD(frost, cycloneMultiplier);
        default: return nullptr;
    }
#undef PB_FIELD
}

// Multiplier, points and gold change together or not at all. With default prices, 500 gold and 2
// points, the stored price is 300: the multiplier gains 0.1, the points become 3, 200 gold
// remains, and the redraw shows "(+3)" with 450 as the next price.
void SpellPointsManager::LevelUp(int32_t spellID) {
    GameObject* hero = selectedCharacter.get();
    float* multiplier = UpgradeMultiplier(hero, spellID);
    if (!multiplier) return;
    Character1Stats* stats = hero->GetComponent<Character1Stats>();
    MoneyManager* wallet = MoneyManager::mm.get();
    if (stats && wallet && wallet->currentGold >= upgradeCost && *multiplier < kMaxMultiplier) {
        *multiplier += 0.1f;
        // A reference, so the increment lands in the hero's statistics. It has to be the counter
        // SpellLevel reads, or the level and price shown would not follow the purchase.
        int32_t& points = std::find(allSpell3IDs.begin(), allSpell3IDs.end(), spellID) != allSpell3IDs.end()
                              ? stats->spell3Points
                              : (spellID % 2 == 1 ? stats->spell2Points : stats->spell1Points);
        ++points;
        wallet->currentGold -= upgradeCost;
    }
    // Runs after a refused attempt as well, and after the counter has changed, because the next
    // price is looked up from the new level.
    UpdateSpellInfo(spellID);
}

void SpellPointsManager::SpendSpellPoints(int32_t spellID) {
    LevelUp(spellID);
    // Checked after every attempt, a refused one too.
    const Character1Stats* stats = selectedCharacter ? selectedCharacter->GetComponent<Character1Stats>() : nullptr;
    if (!stats) return;
    // One counter at the limit is enough. The call repeats on later attempts for such a hero, as
    // nothing here remembers that it was made.
    if (stats->spell1Points >= kMaxSpellLevel || stats->spell2Points >= kMaxSpellLevel ||
        stats->spell3Points >= kMaxSpellLevel) {
        if (AchievementManager* am = AchievementManager::am.get()) am->EarnAchievement("Spell Mastery");
    }
}

void SpellPointsManager::SetSpell1(int32_t spellId) { SetSpell(1, spellId); }
void SpellPointsManager::SetSpell2(int32_t spellId) { SetSpell(2, spellId); }

// The hero's own IDs are changed first, and that holds even when the GameController or
// PartyManager is absent. With spells 6 and 7, choosing 7 for slot 1 gives 7 and 6; choosing 8
// gives 8 and 7.
void SpellPointsManager::SetSpell(int slot, int32_t spellId) {
    GameObject* hero = selectedCharacter.get();
    auto* unit = hero ? hero->GetComponent<BaseCharacterClass>() : nullptr;
    if (!unit) return;
    int32_t& mine = slot == 1 ? unit->Spell1ID : unit->Spell2ID;
    int32_t& other = slot == 1 ? unit->Spell2ID : unit->Spell1ID;
    // Choosing the other slot's spell swaps the two. An entry stored with two equal spells takes
    // the choice in this slot alone, so the swap never chases itself.
    const bool swap = spellId == other && mine != other;
    // Kept before the overwrite, since the swap hands this value to the other slot.
    const int32_t previous = mine;
    mine = spellId;
    if (swap) other = previous;
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!gc || !pm) return;
    for (int n = 1; n <= 10; ++n) {
        // Roster slots count from 1 to 10, and those holding another hero or none are passed over.
        if (gc->partySlot(n).get() != hero) continue;
        RosterEntry e = pm->entry(n);
        e.spell1ID = unit->Spell1ID;
        e.spell2ID = unit->Spell2ID;
    }
}

