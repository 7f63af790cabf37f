#pragma once
// The component GetComponent<T> finds on an object, remembered between looks. It is looked for
// again whenever the answer could differ: another object, a change in the object's list of
// components that moved the one found, or the one found on its way out. Components are only
// ever added at the end of the list and a component on its way out never comes back, so the
// same one at the same place in a list of the same length is still the first of its type.
// Per-frame code that asks an object it keeps for the same component every frame keeps one.
#include <cstddef>
#include <cstdint>

#include "platform/engine/GameObject.hpp"

template <class T>
class ComponentMemo {
public:
    T* Of(const GameObject* object) {
        if (!object) return nullptr;
        if (Holds(*object)) return found_;
        found_ = nullptr;
        component_ = nullptr;
        const auto& list = object->components();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (c->destroyPending()) continue;
            if (T* t = detail::ComponentAs<T>(c)) {
                found_ = t;
                component_ = c;
                at_ = i;
                break;
            }
        }
        object_ = object;
        world_ = object->handleWorld();
        index_ = object->handleIndex();
        generation_ = object->handleGeneration();
        count_ = list.size();
        return found_;
    }

private:
    bool Holds(const GameObject& o) const {
        if (!component_ || object_ != &o || world_ != o.handleWorld() || index_ != o.handleIndex() ||
            generation_ != o.handleGeneration())
            return false;
        const auto& list = o.components();
        return list.size() == count_ && at_ < list.size() && list[at_].get() == component_ &&
               !component_->destroyPending();
    }

    T* found_ = nullptr;
    Component* component_ = nullptr;
    size_t at_ = 0;
    size_t count_ = 0;
    const GameObject* object_ = nullptr;
    uint32_t world_ = 0, index_ = 0, generation_ = 0;
};
