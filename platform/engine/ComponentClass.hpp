#pragma once
// Type tests without dynamic_cast in the lookups. Every component class gets a dense class id
// when it is registered (or, for an unregistered helper, when its first instance is attached),
// and every type a lookup asks about (GetComponent<T>, FindObjectsOfType<T>) gets a query id the
// first time it is asked. Whether a class is a T is worked out once per pair, from a live
// instance, and kept: a type test in a lookup is then one table read.
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <vector>

class Component;

namespace detail {

struct ComponentClass {
    explicit ComponentClass(std::type_index t, uint32_t i) : type(t), index(i) {}
    std::type_index type;
    uint32_t index;
    // By query id: 1 when the class is a T, 0 when not, -1 while unknown.
    std::vector<int8_t> isA;
    // Set the first time an instance reaches the engine's empty frame hook: the class defines
    // none, and the frame stops visiting it in that phase.
    bool noUpdate = false;
    bool noLateUpdate = false;
};

using QueryTest = bool (*)(const Component&);

// The class record of a type, made at its registration.
ComponentClass& ClassOf(std::type_index type);
// The class record of an instance being attached; answers still unknown for its class are
// worked out from it.
ComponentClass& ClassOfInstance(const Component& c);
// A new query type; answers are worked out from the live instances there are.
uint32_t RegisterQuery(QueryTest test);
// Works out one unknown answer from an instance of the class and keeps it.
bool LearnIsA(ComponentClass& cls, const Component& c, uint32_t query);
// Counts the answers learnt so far; a lookup's cached list of matching classes is stale when
// it changes.
uint64_t IsAEpoch();
// A live instance of the class in any world, or nullptr (the worlds answer this).
const Component* AnyLiveInstance(uint32_t classIndex);

template <class T>
bool TestIs(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>)
        return true;  // asked of Component itself: every component is one
    else
        return dynamic_cast<const T*>(&c) != nullptr;
}

template <class T>
uint32_t QueryId() {
    static const uint32_t id = RegisterQuery(&TestIs<std::remove_cv_t<T>>);
    return id;
}

}  // namespace detail
