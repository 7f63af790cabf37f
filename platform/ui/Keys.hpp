#pragma once
// Keys from the window or a script, by the window's key names ("Escape", "F11", "Left", "A").
#include <string>

class World;

namespace ui {
// A name a key press can carry: A-Z, 0-9, F1-F12, Escape, Return, Backspace, Tab, Space, Left,
// Right, Up, Down.
bool IsKeyName(const std::string& name);
// One key going down or up, in the world's input phase. A focused input field takes the key
// presses (Backspace, Return and Escape edit it; no key steers meanwhile); otherwise the arrows
// and W A S D steer the axes. The world's Input records the key either way.
void KeyEvent(World& world, const std::string& name, bool down);
}  // namespace ui
