/*
 * Checks key names and turns key events into world input. Input records each event first; a press
 * while a field has the focus then goes to that field and stops there, and other events set the
 * axes.
 */
#include "platform/ui/Keys.hpp"

#include <optional>

#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"

namespace ui {

bool IsKeyName(const std::string& name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const std::string digits = name.substr(1);
        // Refuses a leading zero and non-digits, so "F05" fails and stoi sees one or two digits.
        if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        const int n = std::stoi(digits);
        return n >= 1 && n <= 12;
    }
    for (const char* named : {"Escape", "Return", "Backspace", "Tab", "Space", "Left", "Right", "Up", "Down"})
        if (name == named) return true;
    return false;
}

void KeyEvent(World& world, const std::string& name, bool down) {
    Input& input = world.input();
    if (down)
        input.KeyDown(name);
    else
        input.KeyUp(name);
    // Only presses stop here. A release still reaches the axes below, so a steering key held when
    // a field took the focus does not leave its axis set.
    if (down && FocusedInputField(world)) {
        std::optional<EditKey> key;
        if (name == "Backspace") key = EditKey::Backspace;
        if (name == "Return") key = EditKey::Enter;
        if (name == "Escape") key = EditKey::Escape;
        if (key) PressEditKey(world, *key);
        return;
    }
    const float v = down ? 1.0f : 0.0f;
    if (name == "Left" || name == "A") input.SetAxis("Horizontal", -v);
    if (name == "Right" || name == "D") input.SetAxis("Horizontal", v);
    if (name == "Up" || name == "W") input.SetAxis("Vertical", v);
    if (name == "Down" || name == "S") input.SetAxis("Vertical", -v);
}

}  // namespace ui
