#pragma once
// One entry of the roster list: the hero's name, level and class icon. Dragged onto a
// formation slot it places its hero there (the slot takes the drop before the entry learns
// that the drag has ended).
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Pointer.hpp"

class Character1Stats;
class PartyList;
class Text;
class Canvas;

class ListFrame : public Component, public PointerHandler {
public:
    Ref<GameObject> character;
    Ref<Character1Stats> stats;  // none for a pet
    // Scene data: class icons by class (Knight, Priest, Berserker, Mage, Archer, Monk, Frost
    // Mage, Paladin); index 8 is the border every icon wears.
    std::vector<Prefab> classIcons;
    Ref<GameObject> iconSlot;
    Ref<Text> name, level;
    Ref<PartyList> container;
    Ref<GameObject> icon, border;
    bool menuIsVisible = false;  // the drag under way was allowed
    Ref<Canvas> menu;
    Ref<GameObject> formationPanel;

    void Start() override;
    void GetClassIcon();
    // Rewrites the name and the level from the hero as it is now.
    void UpdateText();

    PB_POINTER_EVENTS(ListFrame)
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

// Marks the roster entry picked: every entry's frame dim, the picked one's (if any) lit. A
// white frame for all and a grey one for the pick read the other way round on our dark
// entries: the brighter frame is the one the eye takes for the chosen.
inline constexpr Color kRosterEntryFrame{89.0f / 255.0f, 97.0f / 255.0f, 115.0f / 255.0f, 1.0f};        // #596173
inline constexpr Color kPickedRosterEntryFrame{240.0f / 255.0f, 199.0f / 255.0f, 90.0f / 255.0f, 1.0f};  // #F0C75A
void HighlightRosterEntry(World& world, GameObject* picked);
