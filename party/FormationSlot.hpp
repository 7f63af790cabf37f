#pragma once
// One slot of the formation page: the five-slot group (ordinary battles) or the ten-slot group
// (ten-hero battles). A drop of a roster entry or a tap places a hero; every change rewrites
// the group's formation list on the game controller from all the slots of the group, in
// hierarchy order. Within a group a hero stands in one slot at most; the groups are
// independent. The page never saves by itself.
#include <cstdint>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Pointer.hpp"

class Inventory;
class Instantiate3DModel;

class FormationSlot : public Component, public PointerHandler {
public:
    Ref<GameObject> character;  // the hero placed here, or none
    bool tenMan = false;        // scene data: the slot belongs to the ten-slot group
    // Unit ID of the placed hero, 0 when empty; may name a unit whose hero was not found,
    // which stays until a tap in the group clears it.
    int32_t unitID = 0;
    Ref<Inventory> inventory;  // its selectedCharacter is the hero a tap places
    Ref<GameObject> model;     // the small preview model on the slot
    Ref<Instantiate3DModel> modelScript;

    void Start() override;

    // The tap action.
    void Set();
    void CheckPreviousFormation();
    void FindCharacterByUnitID(int32_t id);
    void CreateModel();
    void FillSlot();
    void ClearSlot();
    // The group's list rebuilt whole from the slots under this slot's parent.
    void SetFormation();
    // Tutorial stage 20 ends once the first two five-slots both hold a hero.
    void Tutorial();

    PB_POINTER_EVENTS(FormationSlot)
    void OnDrop(const PointerEventData& e) override;

private:
    // The other active slots of the group that hold the same hero are emptied.
    void EmptyOtherSlotsHolding(const GameObject* hero);
};
