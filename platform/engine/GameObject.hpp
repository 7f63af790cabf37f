#pragma once
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/ComponentClass.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

class World;
class GameObject;
class Component;
namespace detail {
struct RoutineEntry;
template <class T>
T* ComponentAs(Component* c);
}  // namespace detail

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    inline World& world() const;
    // The class name the component was registered under ("" for unregistered helpers).
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy: the component receives updates.
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }

    // Hooks, in the order the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own Update and LateUpdate mark their class as defining none, so the frame
    // visits in each phase only the components that have something to do there.
    virtual void Update() { class_->noUpdate = true; }
    virtual void LateUpdate() { class_->noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSceneLoaded(int /*buildIndex*/) {}

    // Timed routines hosted by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class GameObject;
    template <class T>
    friend T* detail::ComponentAs(Component* c);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyPending_ = false;
    uint64_t creationSeq_ = 0;
    const std::string* typeName_ = nullptr;
    detail::ComponentClass* class_ = nullptr;
    // The routines this component hosts that have not ended.
    std::vector<detail::RoutineEntry*> routines_;
};

namespace detail {
// The component as a T, or nullptr: one table read once the class's answer is known.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const uint32_t q = QueryId<T>();
        ComponentClass& cls = *c->class_;
        const int8_t known = q < cls.isA.size() ? cls.isA[q] : int8_t{-1};
        if (known == 0 || (known < 0 && !LearnIsA(cls, *c, q))) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

// An object's tag. Writing it tells the world, which keeps its objects indexed by tag.
class ObjectTag {
public:
    explicit ObjectTag(GameObject* owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string value);
    ObjectTag& operator=(const char* value) { return *this = std::string(value); }
    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }
    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const char* b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& o, const ObjectTag& t) { return o << t.value_; }

private:
    GameObject* owner_;
    std::string value_ = "Untagged";
};

namespace detail {
// The bits of a transform's local value with a read-only view of its parts: `localPosition.x`
// reads like a plain vector, and a write goes through LocalValue's assignment.
template <class V>
struct LocalBits;
template <>
struct LocalBits<Vector3> {
    explicit LocalBits(Vector3 v) : bits(v) {}
    union {
        Vector3 bits;  // written only by LocalValue's assignment
        struct {
            const float x, y, z;
        };
    };
};
template <>
struct LocalBits<Quaternion> {
    explicit LocalBits(Quaternion q) : bits(q) {}
    union {
        Quaternion bits;  // written only by LocalValue's assignment
        struct {
            const float x, y, z, w;
        };
    };
};
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace detail

class Transform;

// One of a transform's local values (position, rotation, scale). It reads as the value itself;
// every write goes through the assignment here, so the transform and its children know to work
// out their world pose again. A write of the same bits changes nothing.
template <class V>
class LocalValue : public detail::LocalBits<V> {
public:
    LocalValue(Transform* owner, V v) : detail::LocalBits<V>(v), owner_(owner) {}
    LocalValue(const LocalValue&) = delete;
    LocalValue& operator=(const LocalValue& other) { return *this = other.value(); }
    inline LocalValue& operator=(const V& v);
    LocalValue& operator+=(const V& d) { return *this = value() + d; }
    LocalValue& operator-=(const V& d) { return *this = value() - d; }
    // Writes one part and keeps the others: `localPosition.SetPart(&Vector3::z, -44)`.
    LocalValue& SetPart(float V::*part, float to) {
        V v = value();
        v.*part = to;
        return *this = v;
    }

    const V& value() const { return this->bits; }
    operator const V&() const { return this->bits; }

    float magnitude() const
        requires std::is_same_v<V, Vector3>
    {
        return value().magnitude();
    }
    Vector3 normalized() const
        requires std::is_same_v<V, Vector3>
    {
        return value().normalized();
    }
    Vector3 eulerAngles() const
        requires std::is_same_v<V, Quaternion>
    {
        return value().eulerAngles();
    }
    friend bool operator==(const LocalValue& a, const V& b) { return a.value() == b; }
    friend bool operator==(const LocalValue& a, const LocalValue& b) { return a.value() == b.value(); }
    // Bit-for-bit comparisons of per-frame code with a value it kept.
    friend bool SameBits(const V& a, const LocalValue& b) { return detail::SameBits(a, b.value()); }
    friend bool SameBits(const LocalValue& a, const V& b) { return detail::SameBits(a.value(), b); }

private:
    Transform* owner_;
};

// Position, rotation and scale relative to the parent. The world position and rotation are
// worked out from the parents when first asked for and kept until a write to this transform or
// to a parent, or a change of parent, makes them stale: the answers are the bits the walk up the
// parents gives.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    LocalValue<Vector3> localPosition{this, Vector3{}};
    LocalValue<Quaternion> localRotation{this, Quaternion{}};
    LocalValue<Vector3> localScale{this, Vector3{1, 1, 1}};

    // Inline when kept: the world pose is asked for many times a frame.
    inline Vector3 position() const;
    void SetPosition(Vector3 p);
    inline Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 target);
    // World-space point of a point given in this transform's local space.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class World;
    template <class V>
    friend class LocalValue;
    // A local value of this transform changed: its own world pose and all that its children keep
    // are stale (what SetPosition keeps depends on the parents alone and stays).
    void Moved() {
        havePosition_ = haveRotation_ = false;
        if (childrenKeep_) ForgetBelow();
    }
    // The object took another parent: everything it and its children keep is stale.
    void Reparented() {
        havePosition_ = haveRotation_ = haveSetPosition_ = false;
        if (childrenKeep_) ForgetBelow();
    }
    void ForgetBelow();
    // A child keeps a pose worked out through this transform's parents.
    void ParentsKeep() const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;

    GameObject* owner_;
    mutable Vector3 position_{};
    mutable Quaternion rotation_{};
    // The last SetPosition under the present parents: the world position asked for and the
    // local position it gave.
    Vector3 setFrom_{}, setTo_{};
    mutable bool havePosition_ = false, haveRotation_ = false;
    bool haveSetPosition_ = false;
    // Set while some object below may keep a pose worked out through this one; a transform with
    // it set has it set on all of its parents.
    mutable bool childrenKeep_ = false;
};

template <class V>
LocalValue<V>& LocalValue<V>::operator=(const V& v) {
    if (!detail::SameBits(v, this->bits)) {
        this->bits = v;
        owner_->Moved();
    }
    return *this;
}

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag{this};
    Transform transform{this};

    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    // Moves whenever the shape of this object's subtree may have changed: an object in it came,
    // went, was marked for destroy, switched on or off, or took another parent or place among
    // its siblings, or a component in it came or went. Never the same for two objects, so what
    // is kept of a tree (its layout) can tell its own tree from one made later at its address.
    uint64_t treeStamp() const { return treeStamp_; }
    // Kept up to date on activation and parent changes.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // nullptr when the index is out of range.
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    // Moves this object among its parent's children (draw order, list order). The index is
    // clamped to the children there are; a root object keeps its place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a relative path of names ("Panel/Label").
    GameObject* Find(const std::string& path) const;
    // Full path from the scene root ("Canvas/Panel/Label").
    std::string Path() const;
    GameObject* root();

    bool persistent() const { return persistent_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponentByName(const std::string& typeName);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Self first, then children depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The first component of type T that passes keep, in the order GetComponentsInChildren
    // lists them; the search stops there.
    template <class T, class Keep>
    T* FindInChildren(Keep keep, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = detail::ComponentAs<T>(c.get()); t && keep(*t)) return t;
        for (GameObject* c : children_)
            if (T* t = c->FindInChildren<T>(keep, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        AppendComponents(out);
        for (GameObject* c : children_) c->CollectInChildren<T>(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> c, const std::string* typeName);
    // Recomputes activeInHierarchy for this object and its subtree.
    void RefreshActiveInHierarchy();

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    uint64_t creationSeq_ = 0;
    uint64_t treeStamp_ = 0;
    // The routines tied to this object that have not ended.
    std::vector<detail::RoutineEntry*> tiedRoutines_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), nullptr);
    return raw;
}

inline World& Component::world() const { return owner_->world(); }

Vector3 Transform::position() const {
    if (!owner_->parent()) return localPosition;
    return havePosition_ ? position_ : WorkOutPosition();
}

Quaternion Transform::rotation() const {
    if (!owner_->parent()) return localRotation;
    return haveRotation_ ? rotation_ : WorkOutRotation();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
