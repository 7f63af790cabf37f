// A handler bound with WhileAlive reaches its owner's method while the owner lives and does
// nothing once the owner is gone, whatever the widget passes.
#include <gtest/gtest.h>

#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

namespace {

// Counts outside the component, so a call that reached a destroyed owner would still show.
int presses = 0;

class Counter : public Component {
public:
    // A handler's result is dropped by the widget.
    bool Count() {
        ++presses;
        return true;
    }
};
class LoudCounter : public Counter {};

TEST(WhileAlive, AButtonReachesItsOwnerUntilTheOwnerIsDestroyed) {
    presses = 0;
    World w;
    auto* button = w.CreateObject("Button")->AddComponent<Button>();
    GameObject* owner = w.CreateObject("Owner");
    button->AddListener(WhileAlive(owner->AddComponent<Counter>(), &Counter::Count));
    button->Press();
    button->Press();
    EXPECT_EQ(presses, 2);
    w.DestroyImmediate(owner);
    button->Press();
    EXPECT_EQ(presses, 2);
}

TEST(WhileAlive, ASliderAndAToggleCallTheMethodOfADerivedOwnerWithoutTheirValue) {
    presses = 0;
    World w;
    auto* slider = w.CreateObject("Slider")->AddComponent<Slider>();
    auto* toggle = w.CreateObject("Toggle")->AddComponent<Toggle>();
    GameObject* owner = w.CreateObject("Owner");
    auto* loud = owner->AddComponent<LoudCounter>();
    slider->AddListener(WhileAlive(loud, &Counter::Count));
    toggle->AddListener(WhileAlive(loud, &LoudCounter::Count));
    slider->SetValue(0.5f);
    toggle->SetIsOn(true);
    EXPECT_EQ(presses, 2);
    w.DestroyImmediate(owner);
    slider->SetValue(0.25f);
    toggle->SetIsOn(false);
    EXPECT_EQ(presses, 2);
}

}  // namespace
