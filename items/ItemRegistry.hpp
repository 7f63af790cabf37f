#pragma once
// The item registry: every item template of the game by Item ID (entry 0 empty), one content
// table (the template "ItemRegistry"). The shop's allItems and the heroes' worn items read it;
// battle scenes, which have no shop, read it too.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Image;
class Text;
class World;

class ItemRegistry : public Component {
public:
    std::vector<Prefab> allItems;
};

namespace itemregistry {
// The registry's templates in Item ID order, read once per content.
const std::vector<Prefab>& AllItems(World& world);
// The template of an Item ID, or an empty one for 0 and any ID outside the registry.
Prefab Template(World& world, int32_t itemID);
// The Item ID of a registry template, 0 for one the registry does not hold.
int32_t IdOf(World& world, const Prefab& item);
// A copy of the template that keeps the template's values (no random stack, no statistics
// pass): what a hero rebuilt from the record wears. It lies in a hidden holder of the scene,
// so it is gone with the scene like the hero. Empty for ID 0 and unknown IDs.
Ref<GameObject> WornCopy(World& world, int32_t itemID);
// The sprite of the icon on an item template's first child (empty when it has none).
std::string IconSprite(const Prefab& item);
// One row that shows an item (a loot row, a stock entry): its icon and its line of text.
void FillRow(Image* icon, Text* label, const Prefab& item, const std::string& text);
}  // namespace itemregistry
