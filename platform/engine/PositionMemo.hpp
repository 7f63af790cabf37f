#pragma once
// The world position and rotation of one object, worked out again only when a transform on its
// chain of parents has changed since the last look. The answers are always the ones
// transform.position() and transform.rotation() give: the memo keeps, for every object from this
// one up to its root, the local position, rotation and scale it last saw, and recomputes when any
// of them differs in a single bit or the chain itself is another one. Per-frame code that looks at
// many objects many times a frame (every health frame against every other, the camera from every
// frame) keeps one memo per object it watches.
#include <cstring>
#include <vector>

#include "platform/engine/GameObject.hpp"

class PositionMemo {
public:
    Vector3 Of(const GameObject& object) {
        Check(object);
        if (!havePosition_) {
            position_ = object.transform.position();
            havePosition_ = true;
        }
        return position_;
    }
    // Whether the last look found the object or a parent moved, turned or grew since the one
    // before (the first look always does).
    bool LastLookFoundAChange() const { return changed_; }
    Quaternion RotationOf(const GameObject& object) {
        Check(object);
        return KeptRotation(object);
    }
    // Both at once, the chain looked at once.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    Pose PoseOf(const GameObject& object) {
        Check(object);
        if (!havePosition_) {
            position_ = object.transform.position();
            havePosition_ = true;
        }
        return {position_, KeptRotation(object)};
    }

private:
    struct Level {
        const GameObject* object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    Quaternion KeptRotation(const GameObject& object) {
        if (!haveRotation_) {
            rotation_ = object.transform.rotation();
            haveRotation_ = true;
        }
        return rotation_;
    }
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void Check(const GameObject& object) {
        changed_ = !Unchanged(object);
        if (!changed_) return;
        chain_.clear();
        for (const GameObject* g = &object; g; g = g->parent())
            chain_.push_back({g, g->transform.localPosition, g->transform.localRotation, g->transform.localScale});
        havePosition_ = haveRotation_ = false;
    }
    bool Unchanged(const GameObject& object) const {
        const GameObject* g = &object;
        for (const Level& l : chain_) {
            if (l.object != g || !SameBits(l.position, g->transform.localPosition.value()) ||
                !SameBits(l.rotation, g->transform.localRotation.value()) ||
                !SameBits(l.scale, g->transform.localScale.value()))
                return false;
            g = g->parent();
        }
        return !chain_.empty() && g == nullptr;
    }

    std::vector<Level> chain_;
    bool havePosition_ = false, haveRotation_ = false, changed_ = true;
    Vector3 position_{};
    Quaternion rotation_{};
};
