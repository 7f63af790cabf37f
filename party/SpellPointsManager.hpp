#pragma once
// The spell book: the character menu's spell page. It owns the spells' names and short
// descriptions by spell ID, shows the selected hero's four spells ("????" for those not yet
// learned), the information panel of the tapped spell, the gold-paid upgrades and the choice of
// the two combat spells.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class SpendSpellPointsButton;
class Text;

class SpellPointsManager : public Component {
public:
    // ---- the table, filled when the component is created
    std::vector<std::string> spellNames;
    std::vector<std::string> spellDescriptions;
    std::vector<int32_t> allSpell3IDs{12, 13, 14, 15, 20, 22, 28, 29};
    std::vector<int32_t> allPassiveSpellIDs{16, 17, 18, 19, 21, 23, 30};
    // Scene data: 31 icon templates by spell ID (30: the question mark). Where an ID has none,
    // the one icon template is used with the spell's sprite ("spell00" .. "spell30").
    std::vector<Prefab> spellIcons;
    Prefab spellIconTemplate;
    Prefab highlightPrefab;
    Ref<GameObject> highlight;

    // ---- the page
    Ref<GameObject> spellList;
    Ref<GameObject> icon1, icon2, icon3, icon4;
    Ref<GameObject> spellInfoPanel;
    Ref<GameObject> spellNameAndIconPanel;
    Ref<GameObject> spellIcon;  // the large icon of the spell shown now
    Ref<SpendSpellPointsButton> upgradeButton;
    Ref<Text> spellNameText, spellInfo, pointsText;
    Ref<GameObject> selectButtons;
    Ref<GameObject> selectedCharacter;
    Ref<GameObject> selectedFrame;

    // ---- upgrades: prices by current spell level 0..9 (scene data) and the one offered now
    std::vector<int32_t> costPerUpgradeLevel{100, 200, 300, 450, 600, 800, 1000, 1300, 1600, 2000};
    int32_t upgradeCost = 0;
    // Whether the upgrade button offers an upgrade for the spell shown now, and its label.
    bool upgradeOffered = false;
    std::string upgradeText;
    // The spell shown now; whether the combat-spell buttons are shown for it.
    int32_t shownSpellID = 30;
    bool combatChoiceShown = false;

    void Awake() override;
    // Opening the page shows the spells of the hero selected on the statistics page.
    void OnEnable() override;

    // The four spell IDs the page shows for a hero: first, second, third (30 until learned),
    // passive (30 until learned, and for every class while advanced spells are off).
    std::array<int32_t, 4> ShownSpellIDs(const GameObject* character) const;
    void ShowClassSpells(GameObject* character);
    void UpdateSpellInfo(int32_t spellID);
    // The hero selection while the page is open: the gold label, the entry's highlight, the
    // hero's icons, then its first spell shown.
    void ShowHero(GameObject* hero, GameObject* entry);
    void MoveHighlight(GameObject* icon);
    // Marks the roster entry whose spells are shown (not in a battle).
    void HighlightSelected(GameObject* frame);
    // Shows the first spell of the icons shown now, as a tap on it would.
    void AutoSelectFirstSpell();
    // The icon of a spell, made under a parent.
    GameObject* MakeIcon(int32_t spellID, GameObject* parent);
    static std::string IconSprite(int32_t spellID);

    bool IsPassive(int32_t spellID) const;
    // The spell's level on a hero: its points counter; 0 for a passive or the placeholder.
    int32_t SpellLevel(const GameObject* character, int32_t spellID) const;
    // The page's description text of a spell for the selected hero.
    std::string PageText(int32_t spellID) const;

    // One upgrade attempt of the spell for the selected hero, then the mastery check.
    void SpendSpellPoints(int32_t spellID);
    void LevelUp(int32_t spellID);

    void SetSpell1(int32_t spellId);
    void SetSpell2(int32_t spellId);

    // The multiplier a spell's upgrade raises on a hero; nullptr for a spell without upgrade.
    static float* UpgradeMultiplier(GameObject* character, int32_t spellID);
    // The multiplier in its default decimal form (up to seven significant digits).
    static std::string MultiplierText(float value);

private:
    void SetSpell(int slot, int32_t spellId);
};
