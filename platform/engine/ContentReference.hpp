#pragma once
// The content reference (docs/content.md): every component type a scene or template can carry,
// with each field's type, default, range and description, written from the component field
// tables. `game --write-content-reference docs/content.md` writes it.
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"

// The command that writes docs/content.md again, run from the checkout's root.
inline constexpr const char* kContentReferenceCommand = "build/dev/game --write-content-reference docs/content.md";

// The whole reference as Markdown: the game's component types sorted by name (a test fixture's
// types left out), one section each.
std::string ContentReference(const ComponentRegistry& registry = ComponentRegistry::Instance());
// One component's section: its fields in their table's order, then its methods and remote calls.
std::string ContentReferenceSection(const ComponentType& type);
// The game's fields that have no description, as "Component.field".
std::vector<std::string> UndescribedFields(const ComponentRegistry& registry = ComponentRegistry::Instance());
// Where the checkout keeps the reference.
std::string ContentReferencePath();
