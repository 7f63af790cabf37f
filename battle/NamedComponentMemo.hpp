#pragma once
#include <string>
#include <string_view>

#include "core/HeroClasses.hpp"
#include "platform/engine/ComponentMemo.hpp"

namespace heroclass {

// The hero component a hero's class name names (ByName(name)->find(hero)), looked for again only
// when the answer could differ. Per-frame code that reads it every frame keeps one.
class NamedComponentMemo {
public:
    // nullptr for a name of no hero class or a hero without that class's component.
    BaseCharacterClass* Of(const GameObject& hero, std::string_view className);

private:
    // The last class name asked for and its row.
    bool haveName_ = false;
    std::string name_;
    const Row* named_ = nullptr;
    ComponentMemo<BaseCharacterClass> first_;
    // The row and component of the last answer, kept while that component was the hero's first
    // hero component.
    const Row* row_ = nullptr;
    Ref<BaseCharacterClass> unit_;
};

}  // namespace heroclass
