#pragma once
// The menus' boxes. A notice is the game controller's one-button message box. A question box
// (the "ConfirmBox" template) has a background, the message at child 1 and two buttons under
// child 2, the confirming one first; a control that asks names its own box template or leaves
// that to the game controller's.
//   GameObject* box = menubox::Open(world(), menubox::TemplateOr(confirmBoxPrefab), menu, question, 0.15f);
//   if (Button* yes = menubox::ButtonOf(box, 0)) yes->AddListener(WhileAlive(this, &SellItemButton::Sell));
#include <cstddef>
#include <string>

#include "platform/engine/Content.hpp"

class Button;
class GameObject;
class Text;
class World;

namespace menubox {

// The message in the game controller's message box; nothing when there is no game controller.
void Notice(const std::string& message);

// The control's own box template, or the game controller's when the control has none.
Prefab TemplateOr(const Prefab& own);

// A new box under the parent, moved towardsViewer units out in front of it so it draws over
// what is there, with its message set. Without a template or a parent nothing opens (nullptr).
GameObject* Open(World& world, const Prefab& box, GameObject* parent, const std::string& message,
                 float towardsViewer);

// The box's message label; nullptr when the box is gone or has none.
Text* MessageOf(GameObject* box);

// The box's button at index (0 the confirming one, 1 the other); nullptr when there is none.
Button* ButtonOf(GameObject* box, size_t index);

}  // namespace menubox
