#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/HeroClasses.hpp"
#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/World.hpp"

namespace heroclass {

// The hero component a hero's class name names (ByName(name)->find(hero)), looked for again only
// when the answer could differ. Per-frame code that reads it every frame keeps one.
class NamedComponentMemo {
public:
    // nullptr for a name of no hero class or a hero without that class's component.
    BaseCharacterClass* Of(const GameObject& hero, std::string_view className) {
        // Inline: asked every frame, and nearly always answered by the last answer.
        if (kept_ && keptHero_ == &hero && keptWorld_ == hero.handleWorld() && keptIndex_ == hero.handleIndex() &&
            keptGeneration_ == hero.handleGeneration() && keptEpoch_ == hero.world().lookupEpoch() &&
            keptFind_ == named_->find && className == name_)
            return keptAnswer_;
        return Look(hero, className);
    }

private:
    BaseCharacterClass* Look(const GameObject& hero, std::string_view className);
    BaseCharacterClass* Find(const GameObject& hero);

    // The last class name asked for and its row.
    bool haveName_ = false;
    std::string name_;
    const Row* named_ = nullptr;
    ComponentMemo<BaseCharacterClass> first_;
    // The row and component of the last answer, kept while that component was the hero's first
    // hero component.
    const Row* row_ = nullptr;
    Ref<BaseCharacterClass> unit_;
    // The last answer, whole, and what it was found on: the same hero (by handle) in the same
    // world at the same lookup epoch, through the same finder, finds the same component again,
    // since what a finder finds moves only with the hero's list of components. Kept only for a
    // name of a class (named_ is set).
    bool kept_ = false;
    const GameObject* keptHero_ = nullptr;
    uint32_t keptWorld_ = 0, keptIndex_ = 0, keptGeneration_ = 0;
    uint64_t keptEpoch_ = 0;
    BaseCharacterClass* (*keptFind_)(const GameObject&) = nullptr;
    BaseCharacterClass* keptAnswer_ = nullptr;
};

}  // namespace heroclass
