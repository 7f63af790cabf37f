#pragma once
// The sort button above the roster list: five orders (age, experience, name, attack, health).
// A tap advances the order and sorts; opening the character menu sorts by the current order.
// After every sort the roster itself is rewritten in list order (each hero's equipment first
// written under its new entry) and saved.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Button;
class StatsScreen;
class PartyList;
class Text;

class SortPartyListButton : public Component {
public:
    Ref<Button> button;
    Ref<StatsScreen> statsScreen;
    Ref<PartyList> pList;
    Ref<Text> sortText;
    int32_t sortingMode = 0;  // 0 age, 1 experience, 2 name, 3 attack, 4 health

    void Start() override;

    void ChangeSortingMode();
    void Sort();
    Routine DelayedPartyUpdate();

    static std::string Label(int32_t mode);
    // Whether the entry for hero a must come after the one for hero b in this mode.
    static bool ComesAfter(int32_t mode, const GameObject* a, const GameObject* b);
};
