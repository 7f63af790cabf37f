#pragma once
// Generational handles. The world owns every object and component; everything else holds a
// Ref, which tests empty once its target has been destroyed (or its scene unloaded).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    uint32_t handleWorld() const { return world_; }
    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    friend class World;
    uint32_t world_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
// A world's table of handles: the object in each slot and the generation a live handle names.
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The world whose handles this thread resolved last: its table as it was then (the slots that
// existed, where they lay) and the count of worlds made and gone at that time. The count also
// moves when a world's table moves in memory, so a table that moved or a world gone since is
// never read through it; a slot made since is found through the world again.
struct LastResolved {
    uint32_t world = 0;
    uint32_t slotCount = 0;
    uint64_t worldsVersion = 0;
    const HandleSlot* slots = nullptr;
};
extern constinit thread_local LastResolved t_lastResolved;
extern std::atomic<uint64_t> g_worldsVersion;
Object* ResolveHandleInAnyWorld(uint32_t world, uint32_t index, uint32_t generation);
// Inline, always: refs are resolved many times a frame, and nearly every handle names the world
// of the one before it.
[[gnu::always_inline]] inline Object* ResolveHandle(uint32_t world, uint32_t index, uint32_t generation) {
    const LastResolved& last = t_lastResolved;
    if (world != last.world || index >= last.slotCount ||
        last.worldsVersion != g_worldsVersion.load(std::memory_order_relaxed))
        return ResolveHandleInAnyWorld(world, index, generation);
    const HandleSlot& s = last.slots[index];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

class EmptyRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            world_ = p->handleWorld();
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {
        if (!other.get()) {
            world_ = other.rawWorld();
            index_ = other.rawIndex();
            generation_ = other.rawGeneration();
        }
    }

    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* o = detail::ResolveHandle(world_, index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw EmptyRefError("use of an empty reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    // Two refs are equal when they name the same object (dead targets compare by handle).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return world_ == o.rawWorld() && index_ == o.rawIndex() && generation_ == o.rawGeneration();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    uint32_t rawWorld() const { return world_; }
    uint32_t rawIndex() const { return index_; }
    uint32_t rawGeneration() const { return generation_; }

private:
    uint32_t world_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};
