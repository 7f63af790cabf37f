/*
 * Keeps one table of boss cut-scenes keyed by component type name, filled by registration and read
 * by lookup.
 */
#include "core/StoryLink.hpp"

#include <map>
#include <utility>

namespace {
std::map<std::string, StoryLink::Cutscene>& Cutscenes() {
    static std::map<std::string, StoryLink::Cutscene> table;
    return table;
}
}  // namespace

void StoryLink::RegisterCutscene(const std::string& componentType, Cutscene routine) {
    // A second registration under the same name replaces the first.
    Cutscenes()[componentType] = std::move(routine);
}

const StoryLink::Cutscene* StoryLink::FindCutscene(const std::string& componentType) {
    auto it = Cutscenes().find(componentType);
    // Map entries stay in place, so the pointer survives later registrations.
    return it == Cutscenes().end() ? nullptr : &it->second;
}
