#pragma once
// The selection of a roster entry: a tap on the entry selects its hero for every page of the
// character menu at once (the large model, the equipment frame, the statistics page, the
// highlight) and, in the main menu, turns the camera to the hero's lineup model.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class Inventory;
class StatsScreen;
class Instantiate3DModel;
class ListFrame;
class MenuTab;
class SpellPointsManager;

class PartySlotButton : public Component {
public:
    Ref<Button> button;
    // Scene data: the equipment frame (four equipment slots under its first child, then a text
    // line for the equipment bonuses).
    Prefab EquipmentFrame;
    Ref<GameObject> frame;  // this entry's own equipment frame, made on first use
    Ref<Inventory> inventory;
    Ref<SpellPointsManager> spellPointsManager;  // the spell page, from the first tab's spells page
    Ref<StatsScreen> statsScreen;
    Ref<Instantiate3DModel> modelScript;
    Ref<ListFrame> listFrameScript;
    Ref<MenuTab> firstTab;  // the menu tab tagged "FirstTab"
    bool mainMenu = false;
    bool hasSpawned = false;

    void Start() override;

    void Swap();
    // Selects this entry only when it stands for roster entry 1.
    void AutoPickFirst();
    void SetModel();

    // The frame's equipment slots get the hero; an empty one gets a copy of the item the hero
    // wears there, with its level and stacks. A slot holding another item than the one worn
    // there (the hero's equipment changed on another page) is refilled.
    static void CopyWornItems(GameObject& frame, GameObject& hero);

private:
    void ShowEquipmentFrame(GameObject& hero);
    void ShowChosenSpellIcons(GameObject& hero);
    // The bag's change notification, with the bonus line written into this entry's frame.
    void ShowBonusLine();
};
