/*
 * Keeps a tree of objects consistent: where each one stands in the world, whether it is active,
 * who its parent is and which components it carries. World positions and rotations are worked out
 * through the parent chain and kept until an ancestor changes. Changes to the tree, tags,
 * activation and components are reported to the owning World after the object's own fields are
 * updated, so the World sees the new state.
 */
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

namespace {
const std::string kNoTypeName;
}

// ---- Component


const std::string& Component::typeName() const {
    // Null before attachment and for a type that was unregistered when attached; the registry is
    // then asked on each call.
    if (!typeName_) {
        if (auto* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)))) return t->name;
        return kNoTypeName;
    }
    return *typeName_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    owner_->world().RefreshLive(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Component::StopAllRoutines() { world().StopAllRoutines(this); }

// ---- Transform

Vector3 Transform::WorkOutPosition() const {
    // Needs a parent: a root object must not reach this.
    position_ = owner_->parent()->transform.TransformPoint(localPosition);
    havePosition_ = true;
    ParentsKeep();
    return position_;
}

void Transform::SetPosition(Vector3 pos) {
    const GameObject* p = owner_->parent();
    if (!p) {
        localPosition = pos;
        return;
    }
    // Setting the same world position again reuses the earlier conversion; ForgetBelow drops it
    // when an ancestor changes.
    if (!haveSetPosition_ || !detail::SameBits(pos, setFrom_)) {
        setTo_ = p->transform.InverseTransformPoint(pos);
        setFrom_ = pos;
        haveSetPosition_ = true;
        ParentsKeep();
    }
    localPosition = setTo_;
}

Quaternion Transform::WorkOutRotation() const {
    rotation_ = owner_->parent()->transform.rotation() * localRotation;
    haveRotation_ = true;
    ParentsKeep();
    return rotation_;
}

void Transform::SetRotation(Quaternion q) {
    const GameObject* p = owner_->parent();
    if (!p) {
        localRotation = q;
        return;
    }
    Quaternion pr = p->transform.rotation();
    // The conjugate is the inverse only for a unit quaternion. World rotation is parent * local,
    // so local is inverse(parent) * q.
    Quaternion inv{-pr.x, -pr.y, -pr.z, pr.w};
    localRotation = inv * q;
}

void Transform::ParentsKeep() const {
    // Stops at the first marked ancestor, relying on the rule that everything above a marked
    // object is marked too.
    for (const GameObject* g = owner_->parent(); g && !g->transform.childrenKeep_; g = g->parent())
        g->transform.childrenKeep_ = true;
}

void Transform::ForgetBelow() {
    childrenKeep_ = false;
    for (GameObject* c : owner_->children()) {
        Transform& t = c->transform;
        t.havePosition_ = t.haveRotation_ = t.haveSetPosition_ = false;
        // An unmarked child has nothing kept beneath it, so its whole subtree is skipped.
        if (t.childrenKeep_) t.ForgetBelow();
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vector3 inParent = localRotation * scaled + localPosition;
    const GameObject* p = owner_->parent();
    return p ? p->transform.TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first. With scale 3, position 1 and no
// rotation, local 2 maps to 7, and 7 comes back as (7 - 1) / 3 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    const GameObject* p = owner_->parent();
    Vector3 inParent = p ? p->transform.InverseTransformPoint(w) : w;
    Vector3 d = inParent - localPosition;
    Quaternion inv{-localRotation.x, -localRotation.y, -localRotation.z, localRotation.w};
    Vector3 r = inv * d;
    // An axis scaled to zero has no inverse; it yields 0 instead of dividing by zero.
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safe(r.x, localScale.x), safe(r.y, localScale.y), safe(r.z, localScale.z)};
}

void Transform::LookAt(Vector3 target) { SetRotation(Quaternion::LookRotation(target - position())); }

// ---- GameObject

GameObject::GameObject(World& w, std::string n) : name(std::move(n)), world_(&w) {}
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // A subtree whose flag stays as it was keeps its children's flags too.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (GameObject* c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->TreeChanged(this);
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    // Switching on a child of an inactive parent changes only activeSelf_, so no activation is
    // reported.
    if (was != activeInHierarchy_) world_->ActivationChanged(this);
}

ObjectTag& ObjectTag::operator=(std::string value) {
    if (value == value_) return *this;
    // The old tag is kept because TagChanged needs it after value_ already holds the new one.
    std::string old = std::exchange(value_, std::move(value));
    owner_->world().TagChanged(owner_, old);
    return *this;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // never parent an object under itself
    // Read before the link changes, since both depend on the old parent. Local scale is not
    // adjusted, so the world size may change.
    Vector3 pos = transform.position();
    Quaternion rot = transform.rotation();
    bool wasActive = activeInHierarchy_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        world_->TreeChanged(parent_);
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    transform.Reparented();
    world_->HierarchyChanged();
    world_->TreeChanged(this);
    if (parent_ && parent_->persistent_) persistent_ = true;
    if (worldPositionStays) {
        // Must follow the new parent_, because both setters convert through the current parent.
        transform.SetPosition(pos);
        transform.SetRotation(rot);
    }
    RefreshActiveInHierarchy();
    if (wasActive != activeInHierarchy_) world_->ActivationChanged(this);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C. Negative
    // goes first, too large goes last.
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), sib.size());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), this);
    world_->HierarchyChanged();
    world_->TreeChanged(parent_);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts and "." stay on the current object, so "" finds this object and "a//b"
        // equals "a/b".
        if (!part.empty() && part != ".") {
            const GameObject* next = nullptr;
            // Among children of the same name the first in sibling order wins; those awaiting
            // destruction are passed over.
            for (GameObject* c : cur->children_)
                if (c->name == part && !c->destroyPending_) {
                    next = c;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    // Starts with the root's own name, whereas Find looks from the children down.
    return parent_ ? parent_->Path() + "/" + name : name;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const std::string* typeName) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->class_ = &detail::ClassOfInstance(*raw);
    if (!typeName)
        if (const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*raw))))
            typeName = &t->name;
    // Only the pointer is kept, so the string must outlive the component.
    raw->typeName_ = typeName;
    components_.push_back(std::move(c));
    // Comes last so the World receives a component with its owner, class and type name set.
    world_->ComponentAttached(raw);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    const ComponentType* t = ComponentRegistry::Instance().Find(typeName);
    if (!t) return nullptr;
    auto c = t->create();
    Component* raw = c.get();
    // Passes the registry's string, not the caller's, which may be gone sooner.
    AttachComponent(std::move(c), &t->name);
    return raw;
}
