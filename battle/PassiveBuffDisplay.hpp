#pragma once
// The party's class auras. At the start of a battle (with the advanced spells on) every hero
// who has reached the passive-spell level lends the whole party its class's aura: Knights and
// Paladins more health, Berserkers more health and damage, Archers more damage, Monks more
// armour and resistance, Mages and Frost Mages more resistance, and each Priest one
// resurrection. The panel shows one clickable icon per aura.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class GameController;
class ResurrectingHero;

class PassiveBuffDisplay : public Component {
public:
    // One aura icon: an image with a BuffIcon.
    Prefab iconPrefab;
    // The description box, with a text child.
    Ref<GameObject> buffTooltip;
    // Icon images by aura: 0 Knight/Paladin, 1 Priest, 2 Berserker, 3 Mage/Frost Mage, 4 Archer,
    // 5 Monk.
    std::vector<std::string> sprites;
    // The heroes on the field (the controller's live-hero slots, empty ones skipped).
    std::vector<Ref<GameObject>> party;
    // Counted priests that can still resurrect.
    std::vector<Ref<ResurrectingHero>> priests;
    int32_t knightsInParty = 0;
    float healthMultiplier = 1.0f;
    float damageMultiplier = 1.0f;
    float defenseMultiplier = 1.0f;
    int32_t priestsInParty = 0;
    int32_t berserkersInParty = 0;
    int32_t magesInParty = 0;
    int32_t archersInParty = 0;
    int32_t monksInParty = 0;
    // A Paladin counts as a Knight; this stays 0.
    int32_t paladinsInParty = 0;
    bool countingDown = false;
    float hideTimer = 0.0f;
    Ref<GameController> gc;
    int32_t levelRequired = 0;

    void Awake() override;
    void Update() override;

    // Counts the auras once, 0.2 s into the battle, and applies them.
    Routine StartPassiveBuffs();
    void ApplyStatBuffs();
    // A hero fell with resurrections left: the first living priest takes one.
    void Ressurect();
    // More than five icons go in rows of five; otherwise one row.
    void ResizeBox();
    void ShowTooltip();

    // The icons now on the panel (its children), in order.
    std::vector<GameObject*> Icons() const;

private:
    void AddIcon(int spriteIndex);
};

class BuffIcon : public Component {
public:
    Ref<Button> button;
    Ref<GameObject> buffTooltip;

    void Start() override;
    void OnButtonClick();
    // The aura's description, by the icon's sprite.
    std::string Description() const;
};

// The description shown for the aura of a sprite index (empty outside 0..5).
const std::string& AuraDescription(int spriteIndex);
