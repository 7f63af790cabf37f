/*
 * Turns the content template that holds the item table into a list indexed by Item ID, and answers
 * lookups on it. AllItems reads the table on its first call for a world and keeps it; Template and
 * IdOf translate between ID and template on top of that list. WornCopy goes one step further and
 * creates an object from the template. An unknown ID gives an empty result, so callers test what
 * they get.
 */
#include "items/ItemRegistry.hpp"

#include <optional>

#include "platform/engine/WorldLocal.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ItemRegistry) {
    t.Field("allItems", &ItemRegistry::allItems)
        .Doc("Every item template by Item ID, entry 0 left empty.");
}

namespace itemregistry {
namespace {
constexpr const char* kRegistryTemplate = "ItemRegistry";
constexpr const char* kWornHolder = "WornItems";

// An entry that is not a string becomes an empty template instead of being skipped, because the
// position in the list is the Item ID and a skipped entry would shift the ones after it. When
// several field sets carry the list, the last one replaces the earlier ones.
std::vector<Prefab> Read(const Content& content) {
    std::vector<Prefab> out;
    const ObjectSpec* spec = content.FindTemplate(kRegistryTemplate);
    if (!spec) return out;
    for (const ComponentSpec& c : spec->components) {
        if (c.type != "ItemRegistry") continue;
        for (const ComponentSpec::FieldSet& set : c.fieldSets) {
            if (!set.fields().contains("allItems") || !set.fields()["allItems"].is_array()) continue;
            out.clear();
            for (const nlohmann::json& name : set.fields()["allItems"])
                out.emplace_back(name.is_string() ? content.FindTemplate(name.get<std::string>()) : nullptr);
        }
    }
    return out;
}
}  // namespace

// A world's content never changes, so each world reads the table once.
WorldLocal<std::optional<std::vector<Prefab>>> table;

// The optional tells "not read yet" from "read and found empty", so a world without a table does
// not search its content again at each call.
const std::vector<Prefab>& AllItems(World& world) {
    World::Scope scope(world);
    std::optional<std::vector<Prefab>>& t = table.value();
    if (!t) t = world.hasContent() ? Read(world.content()) : std::vector<Prefab>{};
    return *t;
}

// With a list of 5 entries, IDs 1 to 4 give their entry, while 0, 5 and negative IDs give an empty
// template. The sign is tested first because a negative ID cast to size_t would become a huge
// number.
Prefab Template(World& world, int32_t itemID) {
    const std::vector<Prefab>& all = AllItems(world);
    if (itemID <= 0 || static_cast<size_t>(itemID) >= all.size()) return {};
    return all[static_cast<size_t>(itemID)];
}

// The search starts at 1, which leaves 0 free to mean "not found". If a template is listed twice,
// the lower ID is returned.
int32_t IdOf(World& world, const Prefab& item) {
    const std::vector<Prefab>& all = AllItems(world);
    for (size_t k = 1; k < all.size(); ++k)
        if (item && all[k] == item) return static_cast<int32_t>(k);
    return 0;
}

// Only the first child is looked at. A later field set overrides an earlier one, so the last
// sprite found is the one returned.
std::string IconSprite(const Prefab& item) {
    const ObjectSpec* spec = item.spec();
    if (!spec || spec->children.empty()) return "";
    std::string sprite;
    for (const ComponentSpec& c : spec->children.front().components) {
        if (c.type != "Image") continue;
        for (const ComponentSpec::FieldSet& set : c.fieldSets)
            if (set.fields().contains("sprite") && set.fields()["sprite"].is_string())
                sprite = set.fields()["sprite"].get<std::string>();
    }
    return sprite;
}

void FillRow(Image* icon, Text* label, const Prefab& item, const std::string& text) {
    if (icon) icon->sprite = IconSprite(item);
    if (label) label->text = text;
}

Ref<GameObject> WornCopy(World& world, int32_t itemID) {
    Prefab t = Template(world, itemID);
    if (!t) {
        if (itemID != 0) world.services().Log("no item with Item ID " + std::to_string(itemID) + " in the registry");
        return {};
    }
    GameObject* holder = nullptr;
    // A holder that is about to be destroyed is passed over, since a copy placed in it would go
    // with it.
    for (GameObject* root : world.RootObjects())
        if (root->name == kWornHolder && !root->destroyPending()) holder = root;
    if (!holder) {
        holder = world.CreateObject(kWornHolder);
        holder->SetActive(false);
    }
    return world.Instantiate(t, holder);
}
}  // namespace itemregistry
