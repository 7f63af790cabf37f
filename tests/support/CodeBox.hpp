#pragma once
// The testers' code box of the main menu's help screen, used as a tester uses it: the help
// screen opens, "Enter code" opens the box, a tap on the field, the code typed, Enter. The code's
// message box, if any, is left on screen for the caller (CloseMessages closes them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

namespace code_box {

inline void Enter(GameWorld& w, const std::string& code) {
    World::Scope scope(*w);
    auto click = [&w](const std::string& path) {
        ASSERT_TRUE(ui::ClickPath(*w, path)) << path;
        w.Frames(1);
    };
    if (!w->Find("HelpCanvas")->GetComponent<Canvas>()->enabled()) click("Canvas/Buttons/HelpButton");
    click("HelpCanvas/CodeButton");
    GameObject* input = w->Find("HelpCanvas/CodeBox/Input");
    ASSERT_EQ(ui::ClickAt(*w, ComputeRect(input).center()), input) << "the field takes the tap";
    w.Frames(1);
    auto* field = input->GetComponent<InputField>();
    ASSERT_TRUE(field->isFocused());
    field->SetText("");
    ASSERT_TRUE(ui::TypeText(*w, code));
    ASSERT_TRUE(ui::PressEditKey(*w, ui::EditKey::Enter));
    w.Frames(1);
}

// The texts of the message boxes shown now, oldest first; the boxes are closed.
inline std::vector<std::string> CloseMessages(GameWorld& w) {
    World::Scope scope(*w);
    std::vector<std::string> texts;
    for (auto& o : w->objects())
        if (o->name == "SimpleMessage(Clone)" && !o->destroyPending()) {
            texts.push_back(o->GetComponentInChildren<Text>(true)->text);
            w->Destroy(o.get());
        }
    w.Frames(1);
    return texts;
}

// A code entered, its message closed and the help screen left, back at the menu.
inline void Reveal(GameWorld& w, const std::string& code) {
    Enter(w, code);
    CloseMessages(w);
    World::Scope scope(*w);
    ASSERT_TRUE(ui::ClickPath(*w, "HelpCanvas/CloseButton"));
    w.Frames(1);
}

}  // namespace code_box
