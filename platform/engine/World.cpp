/*
 * Runs a game world: it owns the objects, indexes them and their components, and moves them on
 * frame by frame. Step drives a frame in a fixed order: input, Start, Update, routines, trigger
 * contacts, LateUpdate, queued destroys, a pending scene load, then list compaction. Objects and
 * components draw creation numbers from one counter, and the lists stay sorted by them, so entries
 * are found by binary search. Handles are a slot index plus a generation. File-level state (live
 * worlds, the scope stack, a version counter) lets code find the current world without being
 * handed it.
 */
#include "platform/engine/World.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/engine/CollisionWorld.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/RoutineErrorLog.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/services/Services.hpp"

// ---- class-wide resets and live worlds

namespace detail {
namespace {
// A function-local static, so a registration made by a static initializer of another file finds
// the vector already built, whatever the order of initialization.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
struct LiveWorld {
    uint32_t id;
    World* world;
};
// Kept in order of construction: CurrentOrNull takes the last entry as the newest world.
std::vector<LiveWorld>& LiveWorlds() {
    static std::vector<LiveWorld> w;
    return w;
}
// Starts at 1 because id 0 means that there is no world.
uint32_t g_nextWorldId = 1;
}  // namespace

// The innermost scope is last. The stack is per thread, so a scope opened on one thread does not
// change the current world of another.
thread_local std::vector<World*> g_scopes;
std::vector<std::function<void(uint32_t)>>& WorldLocalErasers() {
    static std::vector<std::function<void(uint32_t)>> e;
    return e;
}

// The function given is called with the id of each world that is destroyed, and should drop what
// was kept under that id.
void RegisterWorldLocal(std::function<void(uint32_t)> erase) { WorldLocalErasers().push_back(std::move(erase)); }

// The id of the innermost scope on this thread, or 0 outside scopes. Scope's constructor and
// destructor keep it in step with g_scopes; change both together.
constinit thread_local uint32_t t_scopeWorldId = 0;

uint32_t CurrentWorldIdOutsideScopes() {
    World* w = World::CurrentOrNull();
    return w ? w->id() : 0;
}

bool RegisterStaticReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}
void RunStaticResets() {
    // Runs in order of registration. A reset must not register another one, since that could move
    // the vector under this loop.
    for (auto& r : Resets()) r();
}

// Bumped whenever a world is made or goes, or its table of handles moves, so a remembered table
// is never a dead one.
std::atomic<uint64_t> g_worldsVersion{1};

constinit thread_local LastResolved t_lastResolved;

// Gives null when the world is gone, since ids are counted up and a dead world's id finds no
// entry, and when the slot has since changed generation.
Object* ResolveHandleInAnyWorld(uint32_t world, uint32_t index, uint32_t generation) {
    const uint64_t version = g_worldsVersion.load(std::memory_order_relaxed);
    for (auto& w : LiveWorlds())
        if (w.id == world) {
            const auto& slots = w.world->slots_;
            // Notes where this world's table stands, under the version read above. A slot added
            // within the table's capacity changes neither address nor version, so the noted count
            // can be lower than the real one.
            t_lastResolved = {world, static_cast<uint32_t>(slots.size()), version, slots.data()};
            return w.world->Resolve(index, generation);
        }
    return nullptr;
}

// Here an instance only has to exist: byClass_ also holds components that are disabled or not yet
// awake. A world without one of this class is passed over for the next.
const Component* AnyLiveInstance(uint32_t classIndex) {
    for (auto& w : LiveWorlds()) {
        const auto& lists = w.world->byClass_;
        if (classIndex < lists.size() && !lists[classIndex].empty()) return lists[classIndex].front().c;
    }
    return nullptr;
}

// One started routine. The world's routines_ owns the entry, while the host component keeps a
// plain pointer to it, so the two must be unlinked before either is freed. The entry's address
// stays the same when routines_ grows.
struct RoutineEntry {
    uint64_t id = 0;
    Routine::Handle handle{};
    Ref<Component> host;
    // The host while this entry is in its list of routines.
    Component* linkedHost = nullptr;
    // True while a step or an end hook of this routine is on the call stack; the coroutine frame
    // must not be destroyed meanwhile.
    bool running = false;
    // The routine has ended or was told to; RunRoutines erases the entry later.
    bool dead = false;
    WaitRequest::Kind kind = WaitRequest::Kind::NextFrame;
    // When a timed wait ends, on the scaled or the unscaled clock according to kind.
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> predicate;
};
}  // namespace detail

namespace {
// Lists kept in creation order are searched by their sequence numbers.
template <class V, class K, class Key>
auto FindBySeq(V& list, K seq, Key key) {
    // The list must ascend by key. The search lands on the first entry not below seq, which counts
    // only when equal: in 2, 5, 9 the number 5 is found, while 6 lands on 9 and gives end().
    auto it = std::lower_bound(list.begin(), list.end(), seq, [&](const auto& e, K s) { return key(e) < s; });
    return it != list.end() && key(*it) == seq ? it : list.end();
}
}  // namespace

// Blanks the entry instead of erasing it, because CallFrameHook may be walking this very list by
// index. The number stays in place, so binary search still works until CompactLists removes the
// blank.
void World::EmptyListed(std::vector<Listed>& list, Component* c) {
    auto it = FindBySeq(list, c->creationSeq_, [](const Listed& e) { return e.seq; });
    if (it != list.end() && it->c == c) {
        it->c = nullptr;
        listsDirty_ = true;
    }
}

// The further random streams mix the one seed with fixed numbers, so a run repeats from its seed
// while draws from one stream do not shift the others.
World::World(WorldOptions options)
    : id_(detail::g_nextWorldId++),
      content_(std::move(options.content)),
      dataDir_(std::move(options.dataDir)),
      runHooks_(options.runHooks),
      random_(options.seed),
      stockRandom_(options.seed ^ 0x5d0c4a11u),
      dungeonRandom_(options.seed ^ 0x7a4e3c19u),
      looksRandom_(options.seed ^ 0x3b1ce5a7u) {
    // Added last, so this becomes the current world wherever no scope is open.
    detail::LiveWorlds().push_back({id_, this});
    ++detail::g_worldsVersion;
    if (runHooks_) {
        // Makes this world the current one for the resets, even when a scope of another world is
        // open around the construction.
        Scope scope(*this);
        detail::RunStaticResets();
    }
}

// The order matters. Coroutine frames go first, while the objects their locals may refer to still
// stand. Then the world leaves the live list and the version moves on, so a remembered slot table
// is not read again. The index lists hold plain pointers and are emptied before objects_ frees
// what they point to.
World::~World() {
    // Tear down without running game hooks: the world is going away as a whole.
    for (auto& e : routines_) ReleaseEntry(*e);
    routines_.clear();
    auto& live = detail::LiveWorlds();
    live.erase(std::remove_if(live.begin(), live.end(), [this](const detail::LiveWorld& w) { return w.id == id_; }),
               live.end());
    ++detail::g_worldsVersion;
    for (auto& erase : detail::WorldLocalErasers()) erase(id_);
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    toStart_.clear();
    byClass_.clear();
    byTag_.clear();
    objects_.clear();
}

World& World::Current() {
    World* w = CurrentOrNull();
    if (!w) throw std::logic_error("no world exists");
    return *w;
}

// Scopes nest like a stack: the destructor pops the last entry without checking that it is its
// own, so they must end in reverse order, on the thread that opened them.
World::Scope::Scope(World& w) {
    detail::g_scopes.push_back(&w);
    detail::t_scopeWorldId = w.id();
}
World::Scope::~Scope() {
    detail::g_scopes.pop_back();
    detail::t_scopeWorldId = detail::g_scopes.empty() ? 0 : detail::g_scopes.back()->id();
}

// The innermost scope wins, then the newest world still alive. With worlds 1 and 2 alive and no
// scope, 2 is current; once 2 is destroyed it is 1 again.
World* World::CurrentOrNull() {
    if (!detail::g_scopes.empty()) return detail::g_scopes.back();
    auto& live = detail::LiveWorlds();
    return live.empty() ? nullptr : live.back().world;
}

const Content& World::content() const {
    if (!content_) throw std::logic_error("this world has no content");
    return *content_;
}

// Made on first use, so a world that never asks for its services does not construct them.
Services& World::services() {
    if (!services_) services_ = std::make_unique<Services>(dataDir_);
    return *services_;
}

// ---- handles

void World::Register(Object* o) {
    // The slot freed last is used first. Say slot 3 is freed at generation 4: it moves to 5, the
    // next object gets (3, 5), and an old handle (3, 4) resolves to null.
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        const Slot* before = slots_.data();
        slots_.push_back({});
        // A table that moved is never read where it was.
        if (slots_.data() != before) ++detail::g_worldsVersion;
    }
    slots_[index].object = o;
    o->world_ = id_;
    o->index_ = index;
    o->generation_ = slots_[index].generation;
}

void World::Unregister(Object* o) {
    // An object of another world, or one no longer in its slot, is left alone. A second call for
    // the same object therefore does not free the slot twice.
    if (o->world_ != id_ || o->index_ >= slots_.size()) return;
    Slot& s = slots_[o->index_];
    if (s.object != o) return;
    s.object = nullptr;
    // Makes handles given out for the old object stop matching before the slot is used again.
    ++s.generation;
    freeSlots_.push_back(o->index_);
}

Object* World::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
}

// ---- objects

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    // Creation, retagging, activation and destruction each move this number on, so an answer noted
    // under an older number can be told apart.
    ++lookupEpoch_;
    Register(raw);
    // Numbers only go up, so appending keeps objects_ and the tag list sorted without a search.
    raw->creationSeq_ = nextSeq_++;
    objects_.push_back(std::move(obj));
    byTag_[raw->tag.str()].push_back(raw);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        // A child takes over its parent's state at once: under a persistent parent it survives
        // scene loads, and under an inactive one it is not woken.
        raw->persistent_ = parent->persistent_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    TreeChanged(raw);
    return raw;
}

// The object must already carry its new tag; oldTag only names the list to leave.
void World::TagChanged(GameObject* g, const std::string& oldTag) {
    ++lookupEpoch_;
    auto bySeq = [](const GameObject* o) { return o->creationSeq_; };
    if (auto old = byTag_.find(oldTag); old != byTag_.end()) {
        auto it = FindBySeq(old->second, g->creationSeq_, bySeq);
        if (it != old->second.end()) old->second.erase(it);
    }
    auto& list = byTag_[g->tag.str()];
    // Inserted by creation number, not appended, so tag lookups keep returning the oldest object
    // first: with 4 and 9 listed, object 7 goes between them.
    auto at = std::lower_bound(list.begin(), list.end(), g->creationSeq_,
                               [](const GameObject* o, uint64_t s) { return o->creationSeq_ < s; });
    list.insert(at, g);
}

// Needs the component's owner and class to be set. All indexing is done before Awake, so lookups
// made inside Awake already find the new component.
void World::ComponentAttached(Component* c) {
    ++lookupEpoch_;
    TreeChanged(c->owner_);
    Register(c);
    c->creationSeq_ = nextSeq_++;
    components_.push_back({c->creationSeq_, c});
    detail::ComponentClass& cls = *c->class_;
    if (!cls.noUpdate) updaters_.push_back({c->creationSeq_, c});
    if (!cls.noLateUpdate) lateUpdaters_.push_back({c->creationSeq_, c});
    if (byClass_.size() <= cls.index) byClass_.resize(cls.index + 1);
    auto& list = byClass_[cls.index];
    // classesHere_ names a class once and keeps it after its last instance is gone;
    // ClassesMatching relies on its size growing only when a new class appears. The emptiness test
    // spares the search when an instance is already listed.
    if (list.empty() && std::find(classesHere_.begin(), classesHere_.end(), cls.index) == classesHere_.end())
        classesHere_.push_back(cls.index);
    // Sorted by object first, then by component. Component 10 on object 3 comes before component 6
    // on object 5, although it was attached later.
    const Indexed entry{c->owner_->creationSeq_, c->creationSeq_, c};
    auto before = [](const Indexed& a, const Indexed& b) {
        return a.objectSeq != b.objectSeq ? a.objectSeq < b.objectSeq : a.seq < b.seq;
    };
    list.insert(std::upper_bound(list.begin(), list.end(), entry, before), entry);
    // While a tree is being built the hooks are held back; BuildThen runs them once the tree is
    // complete.
    if (!runHooks_ || buildDepth_ > 0) return;
    if (c->owner_->activeInHierarchy()) {
        // Set before the call, so that nothing Awake triggers, such as an activation change, wakes
        // the component a second time.
        c->awoken_ = true;
        c->Awake();
        RefreshLive(c);
    }
}

// Wakes the components of freshly built objects, each followed by its OnEnable before the next one
// wakes. Inactive objects are skipped here; ActivationChanged wakes them when they are first
// turned on.
void World::RunCreationHooks(const std::vector<GameObject*>& created) {
    if (!runHooks_) return;
    for (GameObject* g : created) {
        if (g->destroyPending_ || !g->activeInHierarchy()) continue;
        // Index loop: an Awake may add components to its own object.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            // An Awake that destroys its own object (a duplicate singleton) stops the rest.
            if (g->destroyPending_) break;
            Component* c = g->components_[i].get();
            if (c->awoken_) continue;
            c->awoken_ = true;
            c->Awake();
            RefreshLive(c);
        }
    }
}

// Brings live_ into line with the conditions it depends on and calls a hook only when the value
// changes, so repeated calls do nothing. The flag is set before the hook, so a call made from
// inside the hook sees no change to report.
void World::RefreshLive(Component* c) {
    if (!runHooks_ || buildDepth_ > 0) return;
    bool should = c->awoken_ && c->enabled_ && !c->destroyPending_ && c->owner_->activeInHierarchy();
    if (should && !c->live_) {
        c->live_ = true;
        // Keyed by creation number: a component switched off and on again before its Start keeps a
        // single entry.
        if (!c->started_) toStart_.emplace(c->creationSeq_, c);
        c->OnEnable();
    } else if (!should && c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
}

namespace {
// Lists each parent before its children. Callers walk this copy, so the hooks they call may alter
// the child lists meanwhile.
void Subtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (GameObject* c : root->children()) Subtree(c, out);
}
}  // namespace

void World::ActivationChanged(GameObject* root) {
    ++lookupEpoch_;
    std::vector<GameObject*> tree;
    Subtree(root, tree);
    // Deactivation ends routines for good, and does so even in a world without hooks; turning the
    // object on again does not bring them back.
    if (!root->activeInHierarchy()) StopRoutinesOfObjectTree(root);
    if (!runHooks_ || buildDepth_ > 0) return;
    for (GameObject* g : tree) {
        // Asked for each object, since a child that is itself switched off stays inactive under an
        // active root.
        bool active = g->activeInHierarchy();
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (active && !c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            RefreshLive(c);
        }
    }
}

// Builds a tree with its hooks held back, lets place adjust the root, and only then wakes the
// components, so an Awake sees the finished tree.
template <class Place>
GameObject* World::BuildThen(const ObjectSpec& spec, GameObject* parent, bool asClone, Place&& place) {
    ++buildDepth_;
    std::vector<GameObject*> created;
    GameObject* g;
    try {
        g = BuildTree(spec, parent, asClone, created);
        place(*g);
    } catch (...) {
        // Without this a failed build would leave the depth above zero, and this world would hold
        // back its creation hooks from then on.
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    if (buildDepth_ == 0) RunCreationHooks(created);
    return g;
}

GameObject* World::Build(const ObjectSpec& spec, GameObject* parent, bool asClone) {
    return BuildThen(spec, parent, asClone, [](GameObject&) {});
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) throw std::invalid_argument("Instantiate: empty template");
    return Build(*prefab.spec(), parent, true);
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
    return Instantiate(prefab, position, rotation, parent, {});
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, GameObject* parent) {
    // Tested here too, because TurnOf takes the prefab before the other overload gets to check it.
    if (!prefab) throw std::invalid_argument("Instantiate: empty template");
    return Instantiate(prefab, position, TurnOf(prefab), parent, {});
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent,
                               const std::function<void(GameObject&)>& prepare) {
    if (!prefab) throw std::invalid_argument("Instantiate: empty template");
    // Placed before its hooks run, so that Awake already sees where it stands.
    return BuildThen(*prefab.spec(), parent, true, [&](GameObject& g) {
        g.transform.SetPosition(position);
        g.transform.SetRotation(rotation);
        // Runs after placing and before any Awake, so a caller can set fields that Awake will
        // read.
        if (prepare) prepare(g);
    });
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    const ObjectSpec* spec = content().FindTemplate(templateName);
    if (!spec) throw std::invalid_argument("no template named '" + templateName + "'");
    return Build(*spec, parent, true);
}

// Marks the tree and queues it; ProcessDestroys frees it, so pointers to it stay valid until then.
// With a delay nothing is marked yet: asked at time 10 with 2.5 seconds, the object is destroyed
// once the scaled clock reaches 12.5, and a time scale of 0 holds it.
void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyPending_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(object), time_ + delaySeconds});
        return;
    }
    ++lookupEpoch_;
    std::vector<GameObject*> tree;
    Subtree(object, tree);
    // From here on, lookups by name and tag and the routine phase pass over the whole tree.
    for (GameObject* g : tree) g->destroyPending_ = true;
    TreeChanged(object);
    destroyQueue_.emplace_back(object);
}

// Frees the object at once, unless a routine hosted in its tree is in the middle of a step. That
// step may still use its host when it goes on, so the object is queued like an ordinary Destroy
// instead.
void World::DestroyImmediate(GameObject* object) {
    if (!object || !Ref<GameObject>(object)) return;
    std::vector<GameObject*> tree;
    Subtree(object, tree);
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            for (const RoutineEntry* e : c->routines_)
                if (e->running) {
                    Destroy(object);
                    return;
                }
    DestroyNow(object);
}

// Only marks and queues: OnDisable and OnDestroy come when ProcessDestroys reaches the component.
void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    ++lookupEpoch_;
    TreeChanged(component->owner_);
    componentDestroyQueue_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes to the whole tree from the root down, since DoLoadScene looks at roots only
    // and a persistent child would otherwise go with its parent.
    GameObject* root = object->root();
    std::vector<GameObject*> tree;
    Subtree(root, tree);
    for (GameObject* g : tree) g->persistent_ = true;
}

void World::StopRoutinesOfObjectTree(GameObject* root) {
    std::vector<GameObject*> tree;
    Subtree(root, tree);
    for (GameObject* g : tree)
        for (auto& c : g->components_) StopAllRoutines(c.get());
}


// Ends a tree in stages: routines stop, the hooks run, the root leaves its parent, the indexes
// forget the tree, and only then is memory freed. OnDisable has run across the whole tree before
// the first OnDestroy, so hooks can still reach the other objects of the tree.
void World::DestroyNow(GameObject* object) {
    ++lookupEpoch_;
    std::vector<GameObject*> tree;
    Subtree(object, tree);
    for (GameObject* g : tree) g->destroyPending_ = true;
    StopRoutinesOfObjectTree(object);
    if (runHooks_) {
        for (GameObject* g : tree)
            for (auto& c : g->components_)
                if (c->live_) {
                    // Cleared first, so a RefreshLive caused by the hook does not call OnDisable
                    // again.
                    c->live_ = false;
                    c->OnDisable();
                }
        for (GameObject* g : tree)
            for (auto& c : g->components_)
                if (c->awoken_) c->OnDestroy();
    }
    // Only the root has a parent that lives on; links inside the tree go with it.
    if (object->parent_) {
        TreeChanged(object->parent_);
        auto& sib = object->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), object), sib.end());
        object->parent_ = nullptr;
        object->transform.Reparented();
    }
    // The whole tree is unindexed before any of it is freed, because UnindexComponent reads the
    // owner's creation number to find the entry.
    for (GameObject* g : tree) {
        for (auto& c : g->components_) UnindexComponent(c.get());
        Unindex(g);
    }
    // Taken out of the creation-ordered list in one pass (a large tree erased object by object
    // moved the rest of the list once for each), then freed children first, so every parent
    // outlives its children.
    std::vector<GameObject*> bySeq = tree;
    // The tree order is not creation order: a child moved under a newer parent has the smaller
    // number. The single pass below needs both lists ascending.
    std::sort(bySeq.begin(), bySeq.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationSeq_ < b->creationSeq_; });
    auto seqOf = [](const std::unique_ptr<GameObject>& o) { return o->creationSeq_; };
    std::vector<std::pair<uint64_t, std::unique_ptr<GameObject>>> doomed;  // by sequence number
    doomed.reserve(bySeq.size());
    auto next = bySeq.begin();
    // Starts at the oldest doomed object, so earlier ones are not touched. With objects 1 to 6 and
    // 3 and 5 doomed, 4 moves into the place of 3 and 6 into that of 4, and the last two places
    // are cut off.
    auto keep = std::lower_bound(objects_.begin(), objects_.end(), bySeq.front()->creationSeq_,
                                 [&](const std::unique_ptr<GameObject>& o, uint64_t seq) { return seqOf(o) < seq; });
    for (auto it = keep; it != objects_.end(); ++it) {
        while (next != bySeq.end() && (*next)->creationSeq_ < seqOf(*it)) ++next;
        if (next != bySeq.end() && *next == it->get()) {
            doomed.emplace_back(seqOf(*it), std::move(*it));
            continue;
        }
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    objects_.erase(keep, objects_.end());
    // The tree lists parents first, so walking it backwards frees children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (auto at = FindBySeq(doomed, (*it)->creationSeq_, [](const auto& d) { return d.first; }); at != doomed.end())
            at->second.reset();
}

// Takes a component out of all the world's lists. It must still have its owner, whose number is
// part of the key in byClass_. The lists walked by frame hooks are only blanked, while byClass_
// loses the entry outright.
void World::UnindexComponent(Component* c) {
    ++lookupEpoch_;
    // Hooks may have started routines on the dying component; they end with it.
    StopAllRoutines(c);
    toStart_.erase(c->creationSeq_);
    EmptyListed(components_, c);
    EmptyListed(updaters_, c);
    EmptyListed(lateUpdaters_, c);
    if (c->class_->index < byClass_.size()) {
        auto& list = byClass_[c->class_->index];
        auto it = std::lower_bound(list.begin(), list.end(), std::pair{c->owner_->creationSeq_, c->creationSeq_},
                                   [](const Indexed& e, std::pair<uint64_t, uint64_t> k) {
                                       return e.objectSeq != k.first ? e.objectSeq < k.first : e.seq < k.second;
                                   });
        if (it != list.end() && it->c == c) list.erase(it);
    }
    Unregister(c);
}

void World::Unindex(GameObject* g) {
    ++lookupEpoch_;
    if (auto list = byTag_.find(g->tag.str()); list != byTag_.end()) {
        auto it = FindBySeq(list->second, g->creationSeq_, [](const GameObject* o) { return o->creationSeq_; });
        if (it != list->second.end()) list->second.erase(it);
    }
    Unregister(g);
}

// Called at the end of Step, when no hook loop is walking these lists. Besides blanks it drops
// components whose class has been marked as having no such hook since they were listed.
void World::CompactLists() {
    if (!listsDirty_) return;
    std::erase_if(components_, [](const Listed& e) { return !e.c; });
    std::erase_if(updaters_, [](const Listed& e) { return !e.c || e.c->class_->noUpdate; });
    std::erase_if(lateUpdaters_, [](const Listed& e) { return !e.c || e.c->class_->noLateUpdate; });
    listsDirty_ = false;
}

void World::DestroyComponentNow(Component* c) {
    // Kept aside, because the owner is still needed when the last line frees the component.
    GameObject* owner = c->owner_;
    StopAllRoutines(c);
    if (runHooks_) {
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
    }
    UnindexComponent(c);
    TreeChanged(owner);
    std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::ProcessDestroys() {
    // Due once the scaled clock reaches the time asked for, counted like a routine's Wait from
    // the frame the destroy was asked in.
    constexpr double kEpsilon = 1e-6;
    // Summed steps can end at 0.9999999 where 1.0 was meant; the margin of 0.000001 makes that
    // count as due instead of waiting another frame.
    auto due = [this](const Delayed& d) { return time_ + kEpsilon >= d.dueAt; };
    // Destroy without a delay adds to destroyQueue_ and not to this list, so the loop is not
    // disturbed.
    for (auto& d : delayedDestroys_)
        if (due(d))
            if (GameObject* g = d.object.get()) Destroy(g);
    std::erase_if(delayedDestroys_, [&](const Delayed& d) { return due(d) || !d.object; });
    // OnDestroy hooks may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Moved out before any hook runs, since hooks add to the member queue. Objects queued by
        // these component hooks are still taken in the same pass, because destroyQueue_ is moved
        // out only afterwards.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // A component's object may already be gone with an earlier destroy in this loop.
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

// ---- lookups

GameObject* World::Find(const std::string& nameOrPath) const {
    // A path starts at a root: "A/B/C" tries each root named A in creation order and asks it for
    // "B/C". The root itself may be inactive here, unlike in the search by plain name below.
    if (nameOrPath.find('/') != std::string::npos) {
        size_t slash = nameOrPath.find('/');
        std::string first = nameOrPath.substr(0, slash);
        for (auto& o : objects_)
            if (!o->parent_ && o->name == first && !o->destroyPending_)
                if (GameObject* g = o->Find(nameOrPath.substr(slash + 1))) return g;
        return nullptr;
    }
    for (auto& o : objects_)
        if (o->name == nameOrPath && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// The list is in creation order, so this gives the oldest active object with the tag.
GameObject* World::FindWithTag(const std::string& tag) const {
    auto list = byTag_.find(tag);
    if (list == byTag_.end()) return nullptr;
    for (GameObject* o : list->second)
        if (!o->destroyPending_ && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto list = byTag_.find(tag);
    if (list == byTag_.end()) return out;
    for (GameObject* o : list->second)
        if (!o->destroyPending_ && o->activeInHierarchy_) out.push_back(o);
    return out;
}

// Names the classes whose instances answer the query, from a cache when nothing has changed.
// Growing the cache may move its entries, so the returned reference should not be kept across a
// call for another query.
const std::vector<uint32_t>& World::ClassesMatching(uint32_t query) const {
    if (queryCache_.size() <= query) queryCache_.resize(query + 1);
    QueryCache& cache = queryCache_[query];
    // classesHere_ never shrinks, so an equal size means that no class has been added since the
    // answer was made.
    if (cache.epoch == detail::IsAEpoch() && cache.classesSeen == classesHere_.size()) return cache.classes;
    cache.classes.clear();
    bool complete = true;
    for (uint32_t index : classesHere_) {
        const auto& list = byClass_[index];
        if (list.empty()) {
            // No instance here now, so the class cannot be asked: the answer is learnt when
            // one comes, and until then this one is not kept (a class whose last instance went
            // with a scene comes back with the next load of that scene).
            complete = false;
            continue;
        }
        detail::ComponentClass& cls = *list.front().c->class_;
        // 1 means yes and a negative value means not yet known, in which case an instance is
        // asked; anything else is a no.
        const int8_t known = query < cls.isA.size() ? cls.isA[query] : int8_t{-1};
        if (known == 1 || (known < 0 && detail::LearnIsA(cls, *list.front().c, query))) cache.classes.push_back(index);
    }
    cache.epoch = detail::IsAEpoch();
    // No list reaches SIZE_MAX, so an incomplete answer is worked out again at the next call.
    cache.classesSeen = complete ? classesHere_.size() : SIZE_MAX;
    return cache.classes;
}

Component* World::FirstOfQuery(uint32_t query, bool includeInactive) const {
    const Indexed* best = nullptr;
    for (uint32_t index : ClassesMatching(query))
        for (const Indexed& e : byClass_[index]) {
            // Lists are sorted, so once an entry is past the best one so far, nothing later in
            // this class can beat it. With a best on object 4, the walk stops at the first entry
            // of object 5.
            if (best && (e.objectSeq > best->objectSeq || (e.objectSeq == best->objectSeq && e.seq > best->seq)))
                break;
            if (Listable(e.c, includeInactive)) {
                best = &e;
                break;
            }
        }
    return best ? best->c : nullptr;
}

std::vector<Component*> World::AllOfQuery(const std::vector<uint32_t>& classes, bool includeInactive) const {
    std::vector<Component*> out;
    std::vector<Indexed> found;
    for (uint32_t index : classes)
        for (const Indexed& e : byClass_[index])
            if (Listable(e.c, includeInactive)) found.push_back(e);
    // Each class's list is sorted, but the lists are joined one after another; this restores
    // creation order across classes.
    std::sort(found.begin(), found.end(), [](const Indexed& a, const Indexed& b) {
        return a.objectSeq != b.objectSeq ? a.objectSeq < b.objectSeq : a.seq < b.seq;
    });
    out.reserve(found.size());
    for (const Indexed& e : found) out.push_back(e.c);
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyPending_) out.push_back(o.get());
    return out;
}

// ---- scenes

void World::LoadScene(int buildIndex) {
    // Checked at once so the caller gets the error. The load itself waits for the end of the
    // frame, and a later request in the same frame replaces this one.
    if (!content().HasScene(buildIndex))
        throw SceneLoadError("no scene with build index " + std::to_string(buildIndex));
    pendingScene_ = buildIndex;
}

void World::LoadScene(const std::string& name) {
    const SceneSpec* s = content().FindScene(name);
    if (!s) throw SceneLoadError("no scene named '" + name + "'");
    pendingScene_ = s->buildIndex;
}

// Loads at once and frees the old scene's objects before returning, so it must not be called from
// code running on an object that the load would destroy. The scope makes this world current for
// the hooks.
void World::LoadSceneNow(int buildIndex) {
    Scope scope(*this);
    DoLoadScene(buildIndex);
}

void World::LoadSceneNow(const std::string& name) {
    const SceneSpec* s = content().FindScene(name);
    if (!s) throw SceneLoadError("no scene named '" + name + "'");
    Scope scope(*this);
    DoLoadScene(s->buildIndex);
}

void World::DoLoadScene(int buildIndex) {
    const SceneSpec* scene = content().FindScene(buildIndex);
    // A missing scene is refused before anything of the current one is torn down.
    if (!scene) throw SceneLoadError("no scene with build index " + std::to_string(buildIndex));
    // Cleared before any hook runs, so a LoadScene called by a hook during this load is kept and
    // carried out at the end of a later step.
    pendingScene_ = -1;
    // Roots already marked by Destroy are not in this list; they stay in the destroy queue and go
    // with it.
    for (GameObject* root : RootObjects())
        if (!root->persistent_) DestroyNow(root);
    // Destroys queued for unloaded objects are void now.
    std::erase_if(destroyQueue_, [](const Ref<GameObject>& g) { return !g; });
    sceneIndex_ = scene->buildIndex;
    sceneName_ = scene->name;
    BuildScene(*scene);
    if (runHooks_) {
        // Held as Refs, since a hook may add or destroy components during the loop. Components
        // that survived from the previous scene are told as well.
        std::vector<Ref<Component>> all;
        all.reserve(components_.size());
        for (const Listed& e : components_)
            if (e.c) all.emplace_back(e.c);
        for (auto& r : all)
            if (Component* c = r.get())
                if (c->live_) c->OnSceneLoaded(sceneIndex_);
    }
}

// ---- frame

void World::QueueInput(std::function<void()> event) { inputQueue_.push_back(std::move(event)); }

// The loop shared by Update and LateUpdate, with the hook and its flag as template arguments. The
// length is fixed before the first call, so components listed by a hook get their turn in the next
// frame. Requiring started_ keeps the hook from coming before Start.
template <void (Component::*Hook)(), bool detail::ComponentClass::*NoHook>
void World::CallFrameHook(const std::vector<Listed>& list) {
    // By index: a hook may list new components, which moves the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].c;
        if (c && c->started_ && c->live_ && !c->destroyPending_) {
            (c->*Hook)();
            // Read after the call: once the class is marked as lacking this hook, its components
            // can leave the list at the next compaction.
            if (c->class_->*NoHook) listsDirty_ = true;
        }
    }
}

void World::Step(float dt) {
    Scope scope(*this);
    unscaledDeltaTime_ = dt;
    // With dt 0.02 and a time scale of 0.5, the scaled clock gains 0.01 and the unscaled one 0.02.
    // Both move before input and hooks, which thus see the new frame's times.
    deltaTime_ = dt * timeScale;
    time_ += deltaTime_;
    unscaledTime_ += dt;
    ++frameCount_;

    input_.BeginFrame();
    // Taken out first, so an event that queues further input leaves it for the next frame.
    auto input = std::move(inputQueue_);
    inputQueue_.clear();
    for (auto& e : input) e();

    if (runHooks_) {
        // Components created during this phase start next frame; one that turns live during it
        // starts now if it comes later in creation order.
        const uint64_t limit = nextSeq_;
        for (auto it = toStart_.begin(); it != toStart_.end() && it->first < limit;) {
            Component* c = it->second;
            if (c->destroyPending_) {
                // Left in place; UnindexComponent removes it when the destroy is carried out.
                ++it;
                continue;
            }
            const uint64_t seq = it->first;
            it = toStart_.erase(it);
            if (c->started_ || !c->live_) continue;  // it comes back when it turns live again
            c->started_ = true;
            c->Start();
            // Start may have changed the map, so the place is found again by number. If the Start
            // of 7 enables 5 and 9, then 9 still starts in this pass, while 5 waits for the next
            // frame.
            it = toStart_.upper_bound(seq);
        }
        CallFrameHook<&Component::Update, &detail::ComponentClass::noUpdate>(updaters_);
    }
    // Routines run even in a world without hooks.
    RunRoutines();
    // Trigger contacts of the frame's moves, before the camera follows in LateUpdate.
    if (runHooks_ && collisions_) collisions_->StepContacts();
    if (runHooks_) CallFrameHook<&Component::LateUpdate, &detail::ComponentClass::noLateUpdate>(lateUpdaters_);
    ProcessDestroys();
    // After the queued destroys, and outside the loops over hooks and routines, so the old scene
    // is not torn down under them.
    if (pendingScene_ >= 0) DoLoadScene(pendingScene_);
    CompactLists();
}

CollisionWorld& World::collisions() {
    if (!collisions_) collisions_ = std::make_unique<CollisionWorld>(*this);
    return *collisions_;
}

void World::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

// ---- routines

std::function<void(const std::string&)>& RoutineErrorHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

namespace {
// Must be called before ReleaseEntry, which unlinks the host. If the host was already unlinked
// during the step, the line says that it is gone.
std::string RoutineErrorLine(const detail::RoutineEntry& e, const std::exception_ptr& thrown) {
    std::string what;
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& x) {
        what = x.what();
    } catch (...) {
        what = "an exception of no standard type";
    }
    std::string host = "a host that is gone";
    if (const Component* h = e.linkedHost) {
        host = h->gameObject()->Path();
        if (!h->typeName().empty()) host += " (" + h->typeName() + ")";
    }
    return "A routine of " + host + " threw and was ended: " + what;
}
}  // namespace

// Takes the coroutine over from the Routine, so a refused start has to destroy it here. The
// returned handle may name a routine that already ended in its first step.
RoutineHandle World::StartRoutine(Component* host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!host || !host->owner_ || !host->owner_->activeInHierarchy() || host->destroyPending_) {
        // A routine cannot start on an inactive or dying host.
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->handle = h;
    entry->host = host;
    entry->linkedHost = host;
    host->routines_.push_back(entry.get());
    // Refers to the entry itself, not to its place in routines_, which may move when the first
    // step starts another routine.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    RoutineHandle result{e.id};
    ResumeEntry(e);
    return result;
}

// Runs one step and then decides what becomes of the routine: an error or an end releases it,
// otherwise the wait it asked for is noted.
void World::ResumeEntry(RoutineEntry& e) {
    e.running = true;
    // Resumes the innermost awaited frame. If that one ends, control passes on to its caller
    // within this same call.
    e.handle.promise().Next().resume();
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.exception) {
        // It ends here; the frame goes on.
        const std::string line = RoutineErrorLine(e, promise.exception);
        ReleaseEntry(e);
        services().Log(line);
        if (auto& hook = RoutineErrorHook()) hook(line);
        return;
    }
    // dead is set when the routine was stopped during its own step; StopEntry left the release to
    // this point.
    if (e.handle.done() || e.dead) {
        ReleaseEntry(e);
        return;
    }
    WaitRequest req = std::move(promise.request);
    // Reset so that a suspension noting no request reads as None, which is treated as a wait for
    // the next frame.
    promise.request = {};
    e.kind = req.kind;
    e.frame = frameCount_;  // no wait ends in the frame it began, however short
    switch (req.kind) {
        case WaitRequest::Kind::Scaled:
            // Wait(0.5) begun at time 2.0 ends in the first later frame whose scaled time reaches
            // 2.5.
            e.until = time_ + req.seconds;
            break;
        case WaitRequest::Kind::Unscaled:
            e.until = unscaledTime_ + req.seconds;
            break;
        case WaitRequest::Kind::Until:
            e.predicate = std::move(req.predicate);
            break;
        case WaitRequest::Kind::None:
        case WaitRequest::Kind::NextFrame:
            e.kind = WaitRequest::Kind::NextFrame;
            e.frame = frameCount_;
            break;
    }
}

// The plain pointer is good here because UnindexComponent stops a component's routines before it
// is freed. Exchanging it for null makes a second call do nothing.
void World::UnlinkHost(RoutineEntry& e) {
    if (Component* h = std::exchange(e.linkedHost, nullptr)) std::erase(h->routines_, &e);
}

void World::StopEntry(RoutineEntry& e) {
    if (e.dead) return;
    if (e.running) {
        // Its frame goes once the step it is in has returned.
        e.dead = true;
        // Unlinked now, since the host may be freed before the running step returns.
        UnlinkHost(e);
    } else {
        ReleaseEntry(e);
    }
}

// Destroys the coroutine frame, and with it the frames of the sub-routines it awaits, whose
// Routine objects live in their caller's frame. The entry itself stays in routines_ until it is
// erased.
void World::ReleaseEntry(RoutineEntry& e) {
    e.dead = true;
    UnlinkHost(e);
    if (e.handle) {
        Routine::Handle h = e.handle;
        // Cleared before destroy(), because destructors of the routine's locals may call back into
        // the world and must not find a handle to a frame that is going.
        e.handle = {};
        h.destroy();
    }
    e.predicate = nullptr;
}

namespace {
// The first tie whose object is gone, or none: the routine's own, then those of the
// sub-routines it awaits.
RoutineTie* BrokenTie(const detail::RoutineEntry& e) {
    if (!e.handle) return nullptr;
    // Goes from the outermost frame inward along awaiting.
    for (Routine::Handle frame = e.handle; frame; frame = frame.promise().awaiting)
        for (RoutineTie& tie : frame.promise().ties)
            if (tie.gone(tie.what.get())) return &tie;
    return nullptr;
}
}  // namespace

void World::RunRoutines() {
    constexpr double kEpsilon = 1e-6;
    // A routine started during this pass has already taken its first step in StartRoutine, so it
    // is left for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.running) continue;
        Component* host = e.host.get();
        // A host destroyed this frame (itself, its object or a parent) ends its routines at
        // once: they take no step between the Destroy and the end of the frame.
        if (!host || host->destroyPending_ || host->owner_->destroyPending_ || !host->owner_->activeInHierarchy()) {
            ReleaseEntry(e);
            continue;
        }
        if (RoutineTie* broken = BrokenTie(e)) {
            if (broken->onGone) {
                // The hook may start or stop routines; this entry counts as running meanwhile.
                auto hook = std::move(broken->onGone);
                // With this set, a stop requested by the hook only marks the entry, and the locals
                // that the hook may refer to stand until the release below.
                e.running = true;
                hook();
                e.running = false;
            }
            ReleaseEntry(e);
            continue;
        }
        // A wait never ends in the frame it began (a routine started in an Update, say).
        if (frameCount_ <= e.frame) continue;
        bool ready = false;
        switch (e.kind) {
            case WaitRequest::Kind::Scaled:
                // The same margin as for delayed destroys, against rounding in the summed clock.
                ready = time_ + kEpsilon >= e.until;
                break;
            case WaitRequest::Kind::Unscaled:
                ready = unscaledTime_ + kEpsilon >= e.until;
                break;
            case WaitRequest::Kind::Until:
                ready = e.predicate && e.predicate();
                break;
            default:
                ready = frameCount_ > e.frame;
                break;
        }
        if (ready) ResumeEntry(e);
    }
    // Outside the destructor, entries are erased only here, so a reference to one holds during the
    // pass. One whose step is still on the stack is kept.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; });
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_)
        if (e->id == handle.id) StopEntry(*e);
}

void World::StopAllRoutines(Component* host) {
    if (!host || host->routines_.empty()) return;
    // A copy, because StopEntry removes each routine from the host's own list during the loop.
    auto hosted = host->routines_;
    for (RoutineEntry* e : hosted) StopEntry(*e);
}

// Means not yet ended, so a routine that is merely waiting counts as running. One that has ended
// gives false both before and after its entry is erased.
bool World::IsRunning(RoutineHandle handle) const {
    for (auto& e : routines_)
        if (e->id == handle.id) return !e->dead;
    return false;
}

// Ended routines may still be listed until the next RunRoutines, so they are left out of the
// count.
size_t World::routineCount() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (!e->dead) ++n;
    return n;
}
