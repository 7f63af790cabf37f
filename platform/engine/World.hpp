#pragma once
// The world: owns the loaded scene, the objects that survive loads, the clock, the routine
// scheduler, the random source and the services. One step is one frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Routine.hpp"

class Services;
class Renderer;
class CollisionWorld;

struct WorldOptions {
    std::shared_ptr<const Content> content;
    uint64_t seed = 1;
    // Where the game keeps its save files; empty means no file is written.
    std::filesystem::path dataDir;
    // Scratch worlds of the content validator build objects without running any hook.
    bool runHooks = true;
};

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world most recently created and still alive; class-wide game code reaches it here.
    static World& Current();
    // While a Scope lives, its world is the current one (Step and scene loads open one).
    struct Scope {
        explicit Scope(World& w);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    static World* CurrentOrNull();
    uint32_t id() const { return id_; }

    // ---- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A copy of a template, named after it with "(Clone)".
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    // A copy placed at position and turned as the template itself is turned.
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    // Like the placed Instantiate; prepare runs on the copy once it is built and placed, before
    // any of its hooks (the room service gives a networked copy its view ids there).
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent,
                            const std::function<void(GameObject&)>& prepare);
    // Destroys at the end of this frame, or after delay seconds of scaled time.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    // Destroys the object and its children at once: hooks run, lookups and Refs no longer find
    // them, their routines end. Not from the object's own hooks; an object whose routine is in
    // the middle of its step (the routine destroying its own unit) goes at the end of the frame.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // ---- lookups, always in creation order
    GameObject* Find(const std::string& nameOrPath) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // Moves on every change that can alter what a lookup by tag or by type returns: an object
    // or component added, destroyed or marked for destroy, an activation or a tag changed; and
    // on an object taken to another parent or another place among its siblings, so that what is
    // kept of a tree (the canvases below an object) sees every change of the tree's shape too.
    // Per-frame code that keeps a lookup's answer (LookupMemo.hpp) looks again only when it moved.
    uint64_t lookupEpoch() const { return lookupEpoch_; }
    // The index of components by type makes these cost what they return.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Component* c = FirstOfQuery(detail::QueryId<T>(), includeInactive);
        return c ? detail::ComponentAs<T>(c) : nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps (emptied first), so a lookup made every frame
    // reuses its room.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        const auto& classes = ClassesMatching(detail::QueryId<T>());
        if (classes.size() == 1) {
            // One class: its list is already in the order promised.
            for (const Indexed& e : byClass_[classes[0]])
                if (Listable(e.c, includeInactive)) out.push_back(detail::ComponentAs<T>(e.c));
            return;
        }
        for (Component* c : AllOfQuery(classes, includeInactive)) out.push_back(detail::ComponentAs<T>(c));
    }
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- scenes
    // Loads at the end of the current frame, as every scene load does.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Loads at once, between frames: start-up and tests.
    void LoadSceneNow(int buildIndex);
    void LoadSceneNow(const std::string& name);
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    // ---- time
    float timeScale = 1.0f;
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // One frame: input events, Start of new components, Update, routines, LateUpdate,
    // deferred destroys, then a pending scene load.
    void Step(float dt = 1.0f / 60.0f);
    void Run(int frames, float dt = 1.0f / 60.0f);
    // Input handlers queued from outside run at the start of the next frame.
    void QueueInput(std::function<void()> event);

    Random& random() { return random_; }
    // A stream of its own for the shop's stock draws, so a restock never shifts a battle's rolls.
    Random& stockRandom() { return stockRandom_; }
    // And one for the dungeon generator, so a seed gives one dungeon and no battle roll moves.
    Random& dungeonRandom() { return dungeonRandom_; }
    // And one for the looks that wait a random while (the heroes' blinks), so a model that
    // blinks never moves a battle's rolls.
    Random& looksRandom() { return looksRandom_; }
    Input& input() { return input_; }
    // The colliders' world (Collision.hpp), made when the first collider turns live.
    CollisionWorld& collisions();
    CollisionWorld* collisionsOrNull() { return collisions_.get(); }
    const Content& content() const;
    bool hasContent() const { return content_ != nullptr; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    Services& services();

    // ---- routines
    RoutineHandle StartRoutine(Component* host, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(Component* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t routineCount() const;

    // ---- building from data (the content loader uses these)
    GameObject* Build(const ObjectSpec& spec, GameObject* parent, bool asClone);
    // The same with a step on the new root (place(GameObject&)) before any hook runs.
    template <class Place>
    GameObject* BuildThen(const ObjectSpec& spec, GameObject* parent, bool asClone, Place&& place);
    // Builds one tree without hooks; created lists the new objects in creation order.
    // With errors set, problems are collected there instead of thrown.
    GameObject* BuildTree(const ObjectSpec& spec, GameObject* parent, bool asClone, std::vector<GameObject*>& created,
                          std::vector<std::string>* errors = nullptr);
    void BuildScene(const SceneSpec& scene, std::vector<std::string>* errors = nullptr);

    // Used by Object handles.
    Object* Resolve(uint32_t index, uint32_t generation) const;

private:
    friend class GameObject;
    friend class Component;
    friend class ObjectTag;
    friend const Component* detail::AnyLiveInstance(uint32_t classIndex);
    friend Object* detail::ResolveHandleInAnyWorld(uint32_t world, uint32_t index, uint32_t generation);
    using RoutineEntry = detail::RoutineEntry;
    using Slot = detail::HandleSlot;

    void Register(Object* o);
    void Unregister(Object* o);
    void ComponentAttached(Component* c);
    void ActivationChanged(GameObject* root);
    void HierarchyChanged() { ++lookupEpoch_; }
    // Moves the tree stamp of g and of every object above it.
    void TreeChanged(GameObject* g) {
        const uint64_t now = ++treeClock_;
        for (; g; g = g->parent_) g->treeStamp_ = now;
    }
    void RefreshLive(Component* c);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void StopRoutinesOfObjectTree(GameObject* root);
    void RunRoutines();
    void ProcessDestroys();
    void DoLoadScene(int buildIndex);
    void ResumeEntry(RoutineEntry& e);
    void RunCreationHooks(const std::vector<GameObject*>& created);
    void ReleaseEntry(RoutineEntry& e);
    void StopEntry(RoutineEntry& e);
    void UnlinkHost(RoutineEntry& e);
    void TagChanged(GameObject* g, const std::string& oldTag);
    void Unindex(GameObject* g);
    void UnindexComponent(Component* c);
    void CompactLists();
    const std::vector<uint32_t>& ClassesMatching(uint32_t query) const;
    Component* FirstOfQuery(uint32_t query, bool includeInactive) const;
    std::vector<Component*> AllOfQuery(const std::vector<uint32_t>& classes, bool includeInactive) const;
    static bool Listable(const Component* c, bool includeInactive) {
        const GameObject* g = c->gameObject();
        return !c->destroyPending() && !g->destroyPending() && (includeInactive || g->activeInHierarchy());
    }

    uint32_t id_;
    std::shared_ptr<const Content> content_;
    std::filesystem::path dataDir_;
    bool runHooks_;
    Random random_;
    Random stockRandom_;
    Random dungeonRandom_;
    Random looksRandom_;
    Input input_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<CollisionWorld> collisions_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    // A component in a list kept in creation order; a removed one is emptied and the list
    // compacted between frames.
    struct Listed {
        uint64_t seq;
        Component* c;
    };
    std::vector<Listed> components_;    // every component
    std::vector<Listed> updaters_;      // those whose class may define Update
    std::vector<Listed> lateUpdaters_;  // those whose class may define LateUpdate
    bool listsDirty_ = false;
    void EmptyListed(std::vector<Listed>& list, Component* c);
    // One frame phase: Hook on each component of list that has started, is live and is not
    // being destroyed, in list order. Components listed during the walk wait for the next
    // frame; a call that sets its class's noHook flag marks the lists for compaction.
    template <void (Component::*Hook)(), bool detail::ComponentClass::*NoHook>
    void CallFrameHook(const std::vector<Listed>& list);
    // Live components whose Start has not run yet, by creation order.
    std::map<uint64_t, Component*> toStart_;
    // Components by class, in the order the lookups promise: their object's creation, then
    // their place on it.
    struct Indexed {
        uint64_t objectSeq;
        uint64_t seq;
        Component* c;
    };
    std::vector<std::vector<Indexed>> byClass_;
    std::vector<uint32_t> classesHere_;  // classes with an instance here once, first seen first
    struct QueryCache {
        uint64_t epoch = 0;
        size_t classesSeen = 0;
        std::vector<uint32_t> classes;
    };
    mutable std::vector<QueryCache> queryCache_;
    // Objects by tag, in creation order.
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    uint64_t nextSeq_ = 1;
    uint64_t lookupEpoch_ = 1;
    uint64_t treeClock_ = 0;
    int buildDepth_ = 0;  // objects under construction get their hooks once the whole build is done

    std::vector<std::function<void()>> inputQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        Ref<GameObject> object;
        double dueAt;  // scaled time
    };
    std::vector<Delayed> delayedDestroys_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool inRoutinePhase_ = false;

    int sceneIndex_ = -1;
    std::string sceneName_;
    int pendingScene_ = -1;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
};

// How a template itself is turned (what the Instantiate without a rotation uses); unturned for
// no template.
inline Quaternion TurnOf(const Prefab& prefab) {
    return prefab ? Quaternion::Euler(prefab.spec()->rotation) : Quaternion::identity();
}
