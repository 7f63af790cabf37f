// The memo of a hero's component by class name, which needs the hero base whole.
#include "battle/NamedComponentMemo.hpp"

#include "battle/BaseCharacterClass.hpp"

namespace heroclass {

BaseCharacterClass* NamedComponentMemo::Look(const GameObject& hero, std::string_view className) {
    if (!haveName_ || className != name_) {
        name_.assign(className);
        named_ = ByName(className);
        haveName_ = true;
        kept_ = false;
    }
    const Row* row = named_;
    if (!row) return nullptr;
    const World& world = hero.world();
    BaseCharacterClass* unit = Find(hero);
    kept_ = hero.handleWorld() == world.id();
    keptHero_ = &hero;
    keptWorld_ = hero.handleWorld();
    keptIndex_ = hero.handleIndex();
    keptGeneration_ = hero.handleGeneration();
    keptEpoch_ = world.lookupEpoch();
    keptFind_ = row->find;
    keptAnswer_ = unit;
    return unit;
}

BaseCharacterClass* NamedComponentMemo::Find(const GameObject& hero) {
    const Row* row = named_;
    // The row's component is the first hero component whenever that one is of the row's class:
    // a first component found to be of the row's class stays the answer while it is the first.
    BaseCharacterClass* first = first_.Of(&hero);
    // A live first component is the one the kept handle names exactly when the handles match.
    if (first && row == row_ && unit_ == Ref<BaseCharacterClass>(first)) return first;
    BaseCharacterClass* unit = row->find ? row->find(hero) : nullptr;
    row_ = unit && unit == first ? row : nullptr;
    unit_ = row_ ? first : nullptr;
    return unit;
}

}  // namespace heroclass
