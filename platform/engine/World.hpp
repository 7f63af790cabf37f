#pragma once
// The world: owns the loaded scene, the objects that survive loads, the clock, the routine
// scheduler, the random source and the services. One step is one frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Routine.hpp"

class Services;
class Renderer;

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
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    // Like the placed Instantiate; prepare runs on the copy once it is built and placed, before
    // any of its hooks (the room service gives a networked copy its view ids there).
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent,
                            const std::function<void(GameObject&)>& prepare);
    // Destroys at the end of this frame, or after delay seconds of scaled time.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // ---- lookups, always in creation order
    GameObject* Find(const std::string& nameOrPath) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- scenes
    // Loads at the end of the current frame (the engine's usual rule).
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
    Input& input() { return input_; }
    const Content& content() const;
    bool hasContent() const { return content_ != nullptr; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    Services& services();
    void SetServices(std::unique_ptr<Services> services);
    bool runsHooks() const { return runHooks_; }

    // ---- routines
    RoutineHandle StartRoutine(Component* host, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(Component* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t routineCount() const;

    // ---- building from data (the content loader uses these)
    GameObject* Build(const ObjectSpec& spec, GameObject* parent, bool asClone);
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
    struct RoutineEntry;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    void Register(Object* o);
    void Unregister(Object* o);
    void ComponentAttached(Component* c);
    void ActivationChanged(GameObject* root);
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

    uint32_t id_;
    std::shared_ptr<const Content> content_;
    std::filesystem::path dataDir_;
    bool runHooks_;
    Random random_;
    Input input_;
    std::unique_ptr<Services> services_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order; nulls compacted
    uint64_t nextSeq_ = 1;
    int buildDepth_ = 0;  // objects under construction get their hooks once the whole build is done

    std::vector<std::function<void()>> inputQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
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
