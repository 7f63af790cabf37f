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

class PartySlotButton : public Component {
public:
    Ref<Button> button;
    // Scene data: the equipment frame (four equipment slots under its first child, then a text
    // line for the equipment bonuses).
    Prefab EquipmentFrame;
    Ref<GameObject> frame;  // this entry's own equipment frame, made on first use
    Ref<Inventory> inventory;
    Ref<StatsScreen> statsScreen;
    Ref<Instantiate3DModel> modelScript;
    Ref<ListFrame> listFrameScript;
    bool mainMenu = false;
    bool hasSpawned = false;

    void Start() override;

    void Swap();
    // Selects this entry only when it stands for roster entry 1.
    void AutoPickFirst();
    void SetModel();

private:
    void ShowEquipmentFrame(GameObject& hero);
};
