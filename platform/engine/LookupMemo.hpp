#pragma once
// Answers of the world's lookups by tag and by type, remembered between looks: asked again only
// when the world's lookup epoch has moved (an object or component came or went or was marked
// for destroy, an activation or a tag changed) or the world is another one. Per-frame code that
// asks the same question every frame keeps one, and pays neither the tag's hashing nor the walk.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/World.hpp"

namespace detail {
class LookupStamp {
public:
    // True when the last answer still holds; otherwise the stamp moves to now.
    bool Current(const World& world) {
        if (known_ && world_ == world.id() && epoch_ == world.lookupEpoch()) return true;
        known_ = true;
        world_ = world.id();
        epoch_ = world.lookupEpoch();
        return false;
    }

private:
    bool known_ = false;
    uint32_t world_ = 0;
    uint64_t epoch_ = 0;
};
}  // namespace detail

// world.FindWithTag(tag).
class TagLookup {
public:
    explicit TagLookup(std::string tag) : tag_(std::move(tag)) {}
    GameObject* Of(const World& world) {
        if (!stamp_.Current(world)) found_ = world.FindWithTag(tag_);
        return found_;
    }

private:
    std::string tag_;
    detail::LookupStamp stamp_;
    GameObject* found_ = nullptr;
};

// world.FindGameObjectsWithTag(tag): the list lives until the next look.
class TagListLookup {
public:
    explicit TagListLookup(std::string tag) : tag_(std::move(tag)) {}
    const std::vector<GameObject*>& Of(const World& world) {
        if (!stamp_.Current(world)) found_ = world.FindGameObjectsWithTag(tag_);
        return found_;
    }

private:
    std::string tag_;
    detail::LookupStamp stamp_;
    std::vector<GameObject*> found_;
};

// world.FindObjectsOfType<T>(): the list lives until the next look.
template <class T>
class TypeLookup {
public:
    const std::vector<T*>& Of(const World& world) {
        if (!stamp_.Current(world)) world.FindObjectsOfType(found_);
        return found_;
    }

private:
    detail::LookupStamp stamp_;
    std::vector<T*> found_;
};
