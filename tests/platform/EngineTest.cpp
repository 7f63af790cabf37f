// Objects, handles, component hooks, lookups and the order of one frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

using nlohmann::json;

namespace {

// Drives a World through its public calls, usually one Step at a time, and compares the resulting
// hook log, handles and lookups with exact expectations. Recorder components append to one static
// log, so a test that studies a particular frame first steps past the setup hooks and then clears
// the log. Small helper components act from inside Update or LateUpdate, because some rules can
// only be observed in the middle of a frame. Tests that load scenes or clone templates take their
// content from TwoScenes; the others build objects directly. Creating a World resets the
// registered static state, which is what separates one test's log from the next.
constexpr float kFrame = 1.0f / 60.0f;

// Writes every hook it receives as "<object>.<hook>" into one log shared by all recorders.
class TestRecorder : public Component {
public:
    // One list for all instances keeps the order of hooks across different objects, which separate
    // logs per component would lose.
    inline static std::vector<std::string> log;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnSceneLoaded(int index) override { Note("OnSceneLoaded " + std::to_string(index)); }

protected:
    // The name is read at the moment of the hook, so the owning object must still be reachable
    // even while OnDisable and OnDestroy run.
    void Note(const std::string& what) const { log.push_back(gameObject()->name + "." + what); }
};
// The log is static and outlives each test. This reset runs when a new World is made, so tests can
// compare the whole log without clearing it first.
PB_STATIC_RESET([] { TestRecorder::log.clear(); });
// Registration lets content name this class as a component "type". The body is empty because it
// has no fields to load.
REGISTER_COMPONENT(TestRecorder) {}

// Remembers what its field held when Awake and Start ran.
class TestFieldProbe : public Component {
public:
    int value = 0;
    // Starting at -1 separates "the hook has not run" from "the hook ran and saw the default 0".
    int atAwake = -1;
    int atStart = -1;
    void Awake() override { atAwake = value; }
    void Start() override { atStart = value; }
};
// Binds the content key "value" to the member, which is how the Crate template can set 3 on a new
// copy before Awake.
REGISTER_COMPONENT(TestFieldProbe) { t.Field("value", &TestFieldProbe::value); }

// A plain component to look up by type.
class Marker : public Component {};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* g : objects) out.push_back(g->name);
    return out;
}

// Gives one entry per component, not per object, so an object carrying two matching components
// appears twice in a row.
template <class C>
std::vector<std::string> OwnerNames(const std::vector<C*>& components) {
    std::vector<std::string> out;
    for (auto* c : components) out.push_back(c->gameObject()->name);
    return out;
}

WorldOptions WithContent(std::shared_ptr<const Content> content) {
    WorldOptions o;
    o.content = std::move(content);
    return o;
}

// The inner pairs all begin with a string, so nlohmann builds a JSON object from them. The array
// defaults make "components" and "children" empty lists instead of null when a caller leaves them
// out.
json Obj(const std::string& name, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"components", components}, {"children", children}};
}
// The double braces matter: one pair inside a list becomes an object with the key "type", while a
// single pair of braces would give a two-element array.
json Recorder() { return {{"type", "TestRecorder"}}; }

// Two small scenes and a template, enough to load, unload and clone.
std::shared_ptr<const Content> TwoScenes() {
    // Crate has a grandchild, Hinge, so path lookups can go two levels down. First has two similar
    // roots, so a test can keep one and lose the other. Second holds a single recorder, which
    // makes the hooks of a newly loaded scene easy to pick out.
    return Content::Builder()
        .Template("templates/Crate.json",
                  Obj("Crate", json::array({{{"type", "TestFieldProbe"}, {"fields", {{"value", 3}}}}}),
                      json::array({Obj("Lid"), Obj("Body", json::array(), json::array({Obj("Hinge")}))})))
        .Scene("scenes/First.json",
               {{"name", "First"},
                {"buildIndex", 0},
                {"objects", json::array({Obj("Keeper", json::array({Recorder()}), json::array({Obj("KeeperChild")})),
                                         Obj("Temp", json::array({Recorder()}), json::array({Obj("TempChild")}))})}})
        .Scene("scenes/Second.json",
               {{"name", "Second"}, {"buildIndex", 1}, {"objects", json::array({Obj("New", json::array({Recorder()}))})}})
        .Build();
}

// ---------------------------------------------------------------- handles

// Destroys its target in its Update and looks at the handle again in its LateUpdate.
class TestDestroyer : public Component {
public:
    Ref<GameObject> target;
    Ref<GameObject> targetChild;
    bool armed = false;
    bool resolvedInLateUpdate = false;
    bool childResolvedInLateUpdate = false;
    // The request is made in Update so that LateUpdate of the same frame can still look at the
    // target before the destroys are carried out.
    void Update() override {
        if (armed) world().Destroy(target.get());
    }
    void LateUpdate() override {
        if (!armed) return;
        // The answers are stored because the test can only look after Step returns, when both refs
        // are already empty.
        resolvedInLateUpdate = static_cast<bool>(target);
        childResolvedInLateUpdate = static_cast<bool>(targetChild);
        // Disarming here, not in Update, lets both hooks act in the same frame and keeps the next
        // frame from asking again.
        armed = false;
    }
};

TEST(EngineRefs, DestroyEmptiesTheRefAtTheEndOfTheFrameNotBefore) {
    World w;
    auto* destroyer = w.CreateObject("Destroyer")->AddComponent<TestDestroyer>();
    GameObject* victim = w.CreateObject("Victim");
    GameObject* child = w.CreateObject("Child", victim);
    Ref<GameObject> victimRef = victim;
    Ref<GameObject> childRef = child;
    Ref<Marker> componentRef = child->AddComponent<Marker>();
    destroyer->target = victim;
    destroyer->targetChild = child;
    // Gets Start out of the way while the destroyer is still unarmed, so the next Step is an
    // ordinary frame with nothing but the destroy in it.
    w.Step(kFrame);  // Start
    destroyer->armed = true;

    w.Step(kFrame);

    EXPECT_TRUE(destroyer->resolvedInLateUpdate) << "the object must stay for the rest of the frame";
    EXPECT_TRUE(destroyer->childResolvedInLateUpdate);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(componentRef) << "components go with their object";
    EXPECT_TRUE(victimRef == nullptr);
    // Reaching through an empty ref throws EmptyRefError instead of following a null pointer, so
    // callers must test the ref first.
    EXPECT_THROW(victimRef->name, EmptyRefError);
    EXPECT_EQ(w.Find("Victim"), nullptr);
}

TEST(EngineRefs, DestroyBetweenFramesWaitsForTheNextFrameEnd) {
    World w;
    Ref<GameObject> ref = w.CreateObject("Doomed");
    // Outside a frame, Destroy only marks the object. It keeps resolving, with destroyPending
    // true, until the next Step reaches its end.
    w.Destroy(ref.get());
    EXPECT_TRUE(ref) << "nothing is destroyed before the frame ends";
    EXPECT_TRUE(ref->destroyPending());
    w.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(EngineRefs, AStaleRefNeverResolvesToTheObjectReusingItsSlot) {
    World w;
    GameObject* first = w.CreateObject("First");
    Ref<GameObject> stale = first;
    uint32_t slot = first->handleIndex();
    w.Destroy(first);
    w.Step(kFrame);
    GameObject* second = w.CreateObject("Second");
    // Without slot reuse the checks below would pass trivially, so the test stops here if the new
    // object landed elsewhere.
    ASSERT_EQ(second->handleIndex(), slot) << "the freed slot was expected to be reused";

    EXPECT_EQ(stale.get(), nullptr);
    // Both refs name the same slot, yet they must differ; comparing slot numbers alone would make
    // them equal.
    EXPECT_FALSE(stale == Ref<GameObject>(second));
    EXPECT_EQ(Ref<GameObject>(second).get(), second);
}

TEST(EngineRefs, UnloadingASceneEmptiesRefsOfEverythingNotKept) {
    World w(WithContent(TwoScenes()));
    w.LoadSceneNow(0);
    GameObject* keeper = w.Find("Keeper");
    GameObject* temp = w.Find("Temp");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(temp, nullptr);
    // Keeping an object keeps its whole subtree: KeeperChild and the later Carried survive below,
    // though neither is passed to DontDestroyOnLoad.
    w.DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef = keeper;
    Ref<GameObject> keeperChildRef = w.Find("Keeper/KeeperChild");
    Ref<TestRecorder> keeperComponent = keeper->GetComponent<TestRecorder>();
    Ref<GameObject> tempRef = temp;
    Ref<GameObject> tempChildRef = w.Find("Temp/TempChild");
    Ref<TestRecorder> tempComponent = temp->GetComponent<TestRecorder>();
    // A root created at run time belongs to the active scene, so it goes with Temp when scene 1 is
    // loaded.
    Ref<GameObject> spawnedRef = w.CreateObject("Spawned");  // made at run time, part of the scene
    Ref<GameObject> keptSpawnRef = w.CreateObject("Carried", keeper);  // made under a kept object

    w.LoadSceneNow(1);

    EXPECT_EQ(w.activeSceneIndex(), 1);
    EXPECT_EQ(w.activeSceneName(), "Second");
    EXPECT_FALSE(tempRef);
    EXPECT_FALSE(tempChildRef);
    EXPECT_FALSE(tempComponent);
    EXPECT_FALSE(spawnedRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeperChildRef);
    EXPECT_TRUE(keeperComponent);
    EXPECT_TRUE(keptSpawnRef);
    EXPECT_NE(w.Find("New"), nullptr);
    // Carried is alive but missing from this list because it is a child of Keeper. The kept root
    // comes before the newly built one.
    EXPECT_EQ(Names(w.RootObjects()), (std::vector<std::string>{"Keeper", "New"}));
}

TEST(EngineRefs, ARefOutlivingItsWorldIsEmpty) {
    Ref<GameObject> ref;
    {
        // The inner block ends the world's life while the ref lives on, so the ref must notice
        // that its world is gone without reading freed memory.
        World w;
        ref = w.CreateObject("Gone");
        ASSERT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

TEST(EngineRefs, ARefNamesItsOwnWorldOnly) {
    World a;
    GameObject* inA = a.CreateObject("InA");
    World b;
    GameObject* inB = b.CreateObject("InB");
    // Two new worlds hand out the same index and generation to their first objects. These asserts
    // establish that, so the lookups below can succeed only if a ref also tells worlds apart.
    ASSERT_EQ(inA->handleIndex(), inB->handleIndex());
    ASSERT_EQ(inA->handleGeneration(), inB->handleGeneration());

    EXPECT_EQ(Ref<GameObject>(inA).get(), inA);
    EXPECT_EQ(Ref<GameObject>(inB).get(), inB);
}

TEST(EngineRefs, RefsResolveWhileTheWorldsTableOfHandlesGrowsAndMoves) {
    World w;
    GameObject* first = w.CreateObject("First");
    Ref<GameObject> firstRef = first;
    ASSERT_EQ(firstRef.get(), first);  // the table as it is now is remembered
    std::vector<std::pair<Ref<GameObject>, GameObject*>> made;
    // Creating 300 objects makes the handle table grow while refs are in use. Looking up the
    // newest and the oldest ref in each round checks both a slot added since the last lookup and
    // one remembered from before.
    for (int i = 0; i < 300; ++i) {
        GameObject* g = w.CreateObject("Made" + std::to_string(i));
        // The first g becomes a Ref and the second stays a raw pointer, which serves as the
        // expected answer for that ref.
        made.emplace_back(g, g);
        // A slot made after the last look, then the old one again, in a table that may have moved.
        ASSERT_EQ(made.back().first.get(), g) << i;
        ASSERT_EQ(firstRef.get(), first) << i;
    }
    for (auto& [ref, g] : made) EXPECT_EQ(ref.get(), g);
    w.DestroyImmediate(first);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(made.back().first.get(), made.back().second);
}

// ---------------------------------------------------------------- hooks

TEST(EngineLifecycle, HooksRunInOrderAwakeAndOnEnableInsideAddComponent) {
    World w;
    GameObject* g = w.CreateObject("Unit");
    g->AddComponent<TestRecorder>();
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.Awake", "Unit.OnEnable"}));

    // Clearing after AddComponent separates the hooks that run inside that call from those that
    // wait for a frame. Start appears in the first frame's log only.
    TestRecorder::log.clear();
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.Start", "Unit.Update", "Unit.LateUpdate"}));

    TestRecorder::log.clear();
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.Update", "Unit.LateUpdate"}));
}

TEST(EngineLifecycle, StartSeesFieldsTheCreatingCodeSetAfterAddComponent) {
    World w;
    auto* probe = w.CreateObject("Probe")->AddComponent<TestFieldProbe>();
    probe->value = 42;
    EXPECT_EQ(probe->atAwake, 0) << "Awake runs inside AddComponent, before the caller sets anything";
    EXPECT_EQ(probe->atStart, -1);
    w.Step(kFrame);
    EXPECT_EQ(probe->atStart, 42);
}

// Traces the order of writes: the template sets 3, Awake sees 3, the caller sets 9, and Start in
// the next Step sees 9.
TEST(EngineLifecycle, InstantiateAppliesTemplateFieldsBeforeAwakeAndCallerFieldsBeforeStart) {
    World w(WithContent(TwoScenes()));
    GameObject* crate = w.Instantiate("Crate");
    auto* probe = crate->GetComponent<TestFieldProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->atAwake, 3) << "Awake ran inside Instantiate and saw the template's value";
    probe->value = 9;
    w.Step(kFrame);
    EXPECT_EQ(probe->atStart, 9);
}

// Adds a recorder to a new object from inside its own Update or LateUpdate.
class TestSpawner : public Component {
public:
    bool inUpdate = false, inLateUpdate = false;
    void Update() override {
        if (inUpdate) world().CreateObject("FromUpdate")->AddComponent<TestRecorder>();
        // Clearing the flag limits the spawner to one object per request; otherwise each later
        // frame would add more recorders to the log.
        inUpdate = false;
    }
    void LateUpdate() override {
        if (inLateUpdate) world().CreateObject("FromLateUpdate")->AddComponent<TestRecorder>();
        inLateUpdate = false;
    }
};

TEST(EngineLifecycle, AComponentAddedMidFrameStartsNextFrameBeforeItsFirstUpdate) {
    World w;
    auto* spawner = w.CreateObject("Spawner")->AddComponent<TestSpawner>();
    // Runs the spawner's own Start with both flags off, so the next frame contains only the two
    // spawns.
    w.Step(kFrame);
    spawner->inUpdate = spawner->inLateUpdate = true;
    w.Step(kFrame);
    // Both objects awaken inside AddComponent but get no Start, Update or LateUpdate in this
    // frame, not even the one made as early as Update.
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"FromUpdate.Awake", "FromUpdate.OnEnable",
                                                           "FromLateUpdate.Awake", "FromLateUpdate.OnEnable"}));
    TestRecorder::log.clear();
    w.Step(kFrame);
    // The phases run across all objects: both Starts, then both Updates, then both LateUpdates,
    // each in creation order, and not one object after the other.
    EXPECT_EQ(TestRecorder::log,
              (std::vector<std::string>{"FromUpdate.Start", "FromLateUpdate.Start", "FromUpdate.Update",
                                        "FromLateUpdate.Update", "FromUpdate.LateUpdate", "FromLateUpdate.LateUpdate"}));
}

TEST(EngineLifecycle, ADisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    World w;
    auto* rec = w.CreateObject("Unit")->AddComponent<TestRecorder>();
    rec->SetEnabled(false);
    // Awake and OnEnable already ran inside AddComponent, so disabling before the first frame
    // yields a matching OnDisable at once.
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.Awake", "Unit.OnEnable", "Unit.OnDisable"}));
    TestRecorder::log.clear();
    w.Run(3, kFrame);
    EXPECT_TRUE(TestRecorder::log.empty()) << "no Start, Update or LateUpdate while disabled";

    // OnEnable runs inside this call, while the Start held back during the disabled frames comes
    // with the following Step.
    rec->SetEnabled(true);
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log,
              (std::vector<std::string>{"Unit.OnEnable", "Unit.Start", "Unit.Update", "Unit.LateUpdate"}));

    TestRecorder::log.clear();
    rec->SetEnabled(false);
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.OnDisable"}));
}

TEST(EngineLifecycle, AnInactiveObjectAwakensItsComponentsWhenActivated) {
    World w;
    GameObject* parent = w.CreateObject("Parent");
    GameObject* child = w.CreateObject("Child", parent);
    parent->SetActive(false);
    // The child itself is active, but its parent is not, so even Awake is held back until the
    // parent is switched on.
    child->AddComponent<TestRecorder>();
    w.Step(kFrame);
    EXPECT_TRUE(TestRecorder::log.empty());

    parent->SetActive(true);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Child.Awake", "Child.OnEnable"}));
    w.Step(kFrame);
    // The five entries are Awake and OnEnable from the activation, plus Start, Update and
    // LateUpdate from this frame.
    EXPECT_EQ(TestRecorder::log.size(), 5u);

    TestRecorder::log.clear();
    parent->SetActive(false);
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Child.OnDisable"}));
}

TEST(EngineLifecycle, DestroyRunsOnDisableAndOnDestroyAfterLateUpdate) {
    World w;
    GameObject* root = w.CreateObject("Root");
    root->AddComponent<TestRecorder>();
    w.CreateObject("Child", root)->AddComponent<TestRecorder>();
    w.Step(kFrame);
    TestRecorder::log.clear();

    // The request comes before the frame, so both doomed objects still get their Update and
    // LateUpdate. Then OnDisable runs through the whole tree, parent first, before the first
    // OnDestroy.
    w.Destroy(root);
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log,
              (std::vector<std::string>{"Root.Update", "Child.Update", "Root.LateUpdate", "Child.LateUpdate",
                                        "Root.OnDisable", "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy"}));
}

TEST(EngineLifecycle, DestroyImmediateRemovesTheTreeAtOnce) {
    World w;
    GameObject* root = w.CreateObject("Root");
    root->tag = "Enemy";
    root->AddComponent<TestRecorder>();
    w.CreateObject("Child", root)->AddComponent<TestRecorder>();
    GameObject* kept = w.CreateObject("Kept");
    w.Step(kFrame);
    TestRecorder::log.clear();

    Ref<GameObject> ref = root;
    w.DestroyImmediate(root);
    // The hooks have the same order as in a frame-end destroy, but they run before the call
    // returns, with no Step needed.
    EXPECT_EQ(TestRecorder::log,
              (std::vector<std::string>{"Root.OnDisable", "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(w.Find("Root/Child"), nullptr);
    EXPECT_EQ(w.Find("Kept"), kept);
    w.DestroyImmediate(nullptr);  // nothing to do
    w.Step(kFrame);
    // The count stays at the four teardown entries, so the next frame neither visits the removed
    // components nor tears them down a second time.
    EXPECT_EQ(TestRecorder::log.size(), 4u);
}

TEST(EngineLifecycle, AnObjectDestroyedImmediatelyByItsOwnRoutineGoesAtTheEndOfTheFrame) {
    World w;
    GameObject* unit = w.CreateObject("Unit");
    auto* recorder = unit->AddComponent<TestRecorder>();
    w.Step(kFrame);
    TestRecorder::log.clear();
    bool after = false;
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, whereas captures would live in the lambda object and could be
    // gone when the routine resumes.
    auto selfDestroy = [](World* world, GameObject* self, bool* ranOn) -> Routine {
        co_await NextFrame();
        // The routine is hosted by a component of this very object, so removing it at once would
        // destroy the coroutine while it is running. The destroy therefore waits, and the expected
        // log still shows the frame's LateUpdate before OnDisable.
        world->DestroyImmediate(self);
        *ranOn = self->name == "Unit";  // still there while its step runs
    };
    recorder->StartRoutine(selfDestroy(&w, unit, &after));
    Ref<GameObject> ref = unit;
    w.Step(kFrame);
    EXPECT_TRUE(after);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.Update", "Unit.LateUpdate", "Unit.OnDisable", "Unit.OnDestroy"}));
}

TEST(EngineLifecycle, DestroyingOneComponentLeavesTheOthersOnItsObject) {
    World w;
    GameObject* g = w.CreateObject("Unit");
    auto* doomed = g->AddComponent<TestRecorder>();
    auto* kept = g->AddComponent<Marker>();
    w.Step(kFrame);
    TestRecorder::log.clear();

    w.Destroy(doomed);
    EXPECT_EQ(g->GetComponent<TestRecorder>(), nullptr) << "a component being destroyed is no longer found";
    w.Step(kFrame);
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Unit.OnDisable", "Unit.OnDestroy"}));
    EXPECT_EQ(g->GetComponent<Marker>(), kept);
    EXPECT_EQ(g->components().size(), 1u);
}

TEST(EngineLifecycle, OnDestroyOnlyForComponentsThatAwoke) {
    World w;
    GameObject* sleeping = w.CreateObject("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<TestRecorder>();
    auto* disabled = w.CreateObject("Disabled")->AddComponent<TestRecorder>();
    disabled->SetEnabled(false);
    // Drops the Disabled object's earlier Awake, OnEnable and OnDisable, leaving only the teardown
    // hooks to compare.
    TestRecorder::log.clear();

    w.Destroy(sleeping);
    w.Destroy(disabled->gameObject());
    w.Step(kFrame);
    // Sleeping never awoke, so it gets no hook at all. Disabled awoke and had its OnDisable
    // earlier, so only OnDestroy is left for it.
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Disabled.OnDestroy"}));
}

// ---------------------------------------------------------------- lookups

TEST(EngineLookups, TagLookupsFollowCreationOrderNotHierarchyOrSlots) {
    World w;
    GameObject* a = w.CreateObject("A");
    a->tag = "Enemy";
    GameObject* holder = w.CreateObject("Holder");
    GameObject* b = w.CreateObject("B", holder);
    b->tag = "Enemy";
    GameObject* hidden = w.CreateObject("Hidden");
    hidden->tag = "Enemy";
    hidden->SetActive(false);
    GameObject* c = w.CreateObject("C");
    c->tag = "Enemy";
    c->SetParent(a);  // moving an object does not change its place in creation order
    w.CreateObject("Other")->tag = "Player";

    EXPECT_EQ(w.FindWithTag("Enemy"), a);
    // Hidden carries the tag but is inactive, so it is left out. B counts although it sits below
    // Holder.
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"A", "B", "C"}));

    // The next object takes A's freed slot; it is still the newest.
    w.Destroy(a);
    // Destroying A also removes C, which was moved under it, so only B and D are left in the list
    // below.
    w.Step(kFrame);
    GameObject* d = w.CreateObject("D");
    d->tag = "Enemy";
    EXPECT_EQ(w.FindWithTag("Enemy"), b);
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(w.FindWithTag("Nobody"), nullptr);
}

TEST(EngineLookups, FindObjectsOfTypeFollowsCreationOrder) {
    World w;
    GameObject* first = w.CreateObject("First");
    GameObject* second = w.CreateObject("Second");
    GameObject* off = w.CreateObject("Off");
    GameObject* gone = w.CreateObject("Gone");
    for (GameObject* g : {first, second, off, gone}) g->AddComponent<Marker>();
    first->SetParent(second);  // now below Second in the hierarchy, still first in creation order
    off->SetActive(false);
    w.Destroy(gone);
    w.Step(kFrame);
    GameObject* last = w.CreateObject("Last");  // takes Gone's freed slot
    last->AddComponent<Marker>();
    // The second Marker on the same object shows that the lookup returns components, not distinct
    // objects: Last is listed twice.
    last->AddComponent<Marker>();

    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Marker>()), (std::vector<std::string>{"First", "Second", "Last", "Last"}));
    // Passing true brings back the inactive Off but not Gone, which was already destroyed.
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Marker>(true)),
              (std::vector<std::string>{"First", "Second", "Off", "Last", "Last"}));
    EXPECT_EQ(w.FindObjectOfType<Marker>()->gameObject(), first);
}

// A small tree with a marker on every object and an inactive leaf.
class EngineChildrenWalk : public testing::Test {
protected:
    // The world must stay the first member, because members are initialised in declaration order
    // and the objects below are created through it. Each test gets its own fresh tree.
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* a = w.CreateObject("A", root);
    GameObject* b = w.CreateObject("B", root);
    GameObject* a1 = w.CreateObject("A1", a);
    GameObject* b1 = w.CreateObject("B1", b);
    GameObject* a2 = w.CreateObject("A2", a);
    GameObject* off = w.CreateObject("Off", a1);
    void SetUp() override {
        // Added in an order unlike the tree, to tell the two apart.
        for (GameObject* g : {b1, off, a2, b, a1, a, root}) g->AddComponent<Marker>();
        off->SetActive(false);
    }
};

TEST_F(EngineChildrenWalk, GetComponentsInChildrenIsDepthFirstInChildOrder) {
    // The walk finishes A's branch before it reaches B: Root, A, A1, A2, then B, B1. With inactive
    // objects included, Off follows its parent A1 and precedes A2.
    EXPECT_EQ(OwnerNames(root->GetComponentsInChildren<Marker>()),
              (std::vector<std::string>{"Root", "A", "A1", "A2", "B", "B1"}));
    EXPECT_EQ(OwnerNames(root->GetComponentsInChildren<Marker>(true)),
              (std::vector<std::string>{"Root", "A", "A1", "Off", "A2", "B", "B1"}));

    // Moving A behind B changes the child order and so the walk.
    a->SetParent(nullptr);
    // Attaching an object again appends it to the parent's children, so detaching and reattaching
    // turns the order A, B into B, A.
    a->SetParent(root);
    EXPECT_EQ(OwnerNames(root->GetComponentsInChildren<Marker>()),
              (std::vector<std::string>{"Root", "B", "B1", "A", "A1", "A2"}));
    EXPECT_EQ(root->GetChild(0), b);
    // The upward search begins with the object itself, so A1 finds its own Marker and not A's.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->gameObject(), a1);
    // Off has a Marker, yet the search gives null because the object it starts from is inactive.
    EXPECT_EQ(off->GetComponentInChildren<Marker>(), nullptr);
}

TEST_F(EngineChildrenWalk, FindInChildrenGivesTheFirstThatPassesInTheSameWalk) {
    auto named = [](const std::string& prefix) {
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test; an empty prefix accepts every name. The prefix is captured by value because the
        // returned lambda outlives the parameter.
        return [prefix](const Marker& m) { return m.gameObject()->name.rfind(prefix, 0) == 0; };
    };
    struct Case {
        std::string prefix;
        bool includeInactive;
        GameObject* expected;
    };
    // "A" passes for A, A1 and A2, and the expected A is the first of them in the walk. "O" finds
    // nothing until inactive objects are included, and "Z" matches no name either way.
    const Case cases[] = {
        {"", false, root}, {"A", false, a},     {"A2", false, a2},  {"B1", false, b1},
        {"O", false, nullptr}, {"O", true, off}, {"Z", true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefix + (k.includeInactive ? " (inactive too)" : ""));
        Marker* found = root->FindInChildren<Marker>(named(k.prefix), k.includeInactive);
        EXPECT_EQ(found ? found->gameObject() : nullptr, k.expected);
    }
    EXPECT_EQ(off->FindInChildren<Marker>(named("")), nullptr) << "an inactive object is not searched";
    // The walk follows the child order.
    a->SetParent(nullptr);
    a->SetParent(root);
    EXPECT_EQ(root->FindInChildren<Marker>(named("B"))->gameObject(), b);
    // Names of two characters are A1, A2 and B1. Since B now comes before A, the walk meets B1
    // first.
    EXPECT_EQ(root->FindInChildren<Marker>([](const Marker& m) { return m.gameObject()->name.size() == 2; })
                  ->gameObject(),
              b1);
}

// ---------------------------------------------------------------- frame

TEST(EngineFrame, ACopyOfATemplateIsNamedCloneAndItsChildrenKeepTheirNames) {
    World w(WithContent(TwoScenes()));
    GameObject* byName = w.Instantiate("Crate");
    // The second overload takes a Prefab with a position and rotation. Both ways must give the
    // same naming and the same children.
    GameObject* byPrefab = w.Instantiate(Prefab(w.content().FindTemplate("Crate")), {1, 2, 3}, Quaternion::identity());
    for (GameObject* copy : {byName, byPrefab}) {
        EXPECT_EQ(copy->name, "Crate(Clone)");
        ASSERT_EQ(copy->childCount(), 2u);
        EXPECT_EQ(copy->GetChild(0)->name, "Lid");
        EXPECT_EQ(copy->GetChild(1)->name, "Body");
        EXPECT_NE(copy->Find("Body/Hinge"), nullptr);
    }
    EXPECT_EQ(byPrefab->transform.position(), (Vector3{1, 2, 3}));
    EXPECT_NE(byName, byPrefab);
}

// Coroutine that notes each of its resumptions in the recorder log.
Routine NoteEveryFrame() {
    for (;;) {
        // Waiting before the first log line means that starting the routine writes nothing; each
        // entry then marks one resumption. The loop never ends by itself, only with its host.
        co_await NextFrame();
        TestRecorder::log.push_back("routine");
    }
}

// On its armed frame, destroys one object and asks for the second scene.
class TestFrameDriver : public TestRecorder {
public:
    Ref<GameObject> victim;
    bool armed = false;
    void Update() override {
        // Calling the base keeps the driver's own Update in the log, so its place among the other
        // objects can be checked.
        TestRecorder::Update();
        if (!armed) return;
        // Disarms before acting, so the destroy, the scene request and the queued input each
        // happen once.
        armed = false;
        world().Destroy(victim.get());
        // This only asks for the load. The current scene stays active for the rest of the frame,
        // which the extra note in LateUpdate records.
        world().LoadScene("Second");
        world().QueueInput([] { TestRecorder::log.push_back("late input"); });
    }
    void LateUpdate() override {
        TestRecorder::LateUpdate();
        if (world().sceneLoadPending()) Note("LateUpdate sees scene " + std::to_string(world().activeSceneIndex()));
    }
};

TEST(EngineFrame, OneFrameRunsInputStartUpdateRoutinesLateUpdateDestroysThenTheSceneLoad) {
    World w(WithContent(TwoScenes()));
    w.LoadSceneNow(0);
    // Takes Keeper and its recorder out of scene 0, leaving Temp as the only loaded object that
    // writes to the log.
    w.Destroy(w.Find("Keeper"));  // leave one scene object, to keep the log short
    w.Step(kFrame);
    auto* driver = w.CreateObject("Driver")->AddComponent<TestFrameDriver>();
    driver->victim = w.CreateObject("Victim");
    driver->victim->AddComponent<TestRecorder>();
    driver->StartRoutine(NoteEveryFrame());
    // Uses up the Starts of Driver and Victim before the log is cleared, so the only Start in the
    // measured frame is that of Fresh.
    w.Step(kFrame);
    TestRecorder::log.clear();
    const uint64_t frameBefore = w.frameCount();

    w.QueueInput([&w] {
        TestRecorder::log.push_back("input");
        w.CreateObject("Fresh")->AddComponent<TestRecorder>();
    });
    driver->armed = true;
    w.Step(kFrame);

    EXPECT_EQ(w.frameCount(), frameBefore + 1);
    // Follows one frame from end to end. Fresh is made by the input and still gets all its hooks
    // this frame. Victim is asked to go during Driver's Update, yet keeps its own Update and
    // LateUpdate and is removed before the scene is unloaded. New awakens at the very end, so its
    // Start falls to the next frame.
    const std::vector<std::string> expected = {
        "input", "Fresh.Awake", "Fresh.OnEnable",
        "Fresh.Start",  // new components start after the input, before any Update
        "Temp.Update", "Driver.Update", "Victim.Update", "Fresh.Update",
        "routine",
        "Temp.LateUpdate", "Driver.LateUpdate", "Driver.LateUpdate sees scene 0", "Victim.LateUpdate",
        "Fresh.LateUpdate",
        "Victim.OnDisable", "Victim.OnDestroy",
        // the pending load unloads the scene's objects in creation order, then builds the next
        "Temp.OnDisable", "Temp.OnDestroy", "Driver.OnDisable", "Driver.OnDestroy", "Fresh.OnDisable",
        "Fresh.OnDestroy",
        "New.Awake", "New.OnEnable", "New.OnSceneLoaded 1"};
    EXPECT_EQ(TestRecorder::log, expected);
    EXPECT_EQ(w.activeSceneName(), "Second");
    EXPECT_EQ(w.routineCount(), 0u) << "the routine's host went with the scene";

    TestRecorder::log.clear();
    w.Step(kFrame);
    // The queued input also outlives the scene change: Driver, which queued it, is already
    // destroyed when it runs.
    EXPECT_EQ(TestRecorder::log,
              (std::vector<std::string>{"late input", "New.Start", "New.Update", "New.LateUpdate"}))
        << "input queued during a frame waits for the next one";
}

TEST(EngineFrame, KeptObjectsHearAboutTheLoadedScene) {
    World w(WithContent(TwoScenes()));
    w.LoadSceneNow(0);
    w.DontDestroyOnLoad(w.Find("Keeper"));
    TestRecorder::log.clear();
    // Unlike LoadSceneNow, this leaves scene 0 active until the end of the next Step, as the
    // checks on either side of that Step show.
    w.LoadScene(1);
    EXPECT_TRUE(w.sceneLoadPending());
    EXPECT_EQ(w.activeSceneIndex(), 0);
    w.Step(kFrame);
    EXPECT_FALSE(w.sceneLoadPending());
    std::vector<std::string> heard;
    // The frame also logs updates and teardown, so only the scene notices are kept for the
    // comparison.
    for (auto& line : TestRecorder::log)
        if (line.find("OnSceneLoaded") != std::string::npos) heard.push_back(line);
    EXPECT_EQ(heard, (std::vector<std::string>{"Keeper.OnSceneLoaded 1", "New.OnSceneLoaded 1"}));
}

TEST(EngineFrame, AMissingSceneIsRefusedWithoutTearingDownTheCurrentOne) {
    World w(WithContent(TwoScenes()));
    w.LoadSceneNow(0);
    // An unknown index or name must be refused in the call itself, before anything is unloaded, so
    // scene 0 and its Temp object are still there after both throws.
    EXPECT_THROW(w.LoadSceneNow(7), SceneLoadError);
    EXPECT_THROW(w.LoadScene("Nowhere"), SceneLoadError);
    EXPECT_EQ(w.activeSceneIndex(), 0);
    EXPECT_NE(w.Find("Temp"), nullptr);
}

// ---------------------------------------------------------------- delayed destroy

struct DelayedCase {
    // Also becomes the test's name suffix, so it must be unique in the list and contain only
    // characters GoogleTest accepts in names.
    const char* name;
    float timeScale;
    // Follows from 2 s of scaled time at 60 frames per second, so it is 120 divided by timeScale:
    // 120 at 1, 60 at 2, 240 at 0.5 and 12 at 10.
    int framesUntilGone;  // 0: never within the run
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DelayedCase. Without it, failures would print the struct as raw bytes.
void PrintTo(const DelayedCase& c, std::ostream* os) { *os << c.name; }

class EngineDelayedDestroy : public testing::TestWithParam<DelayedCase> {};

TEST_P(EngineDelayedDestroy, RunsInScaledTime) {
    const DelayedCase& c = GetParam();
    World w;
    w.timeScale = c.timeScale;
    Ref<GameObject> ref = w.CreateObject("Popup");
    w.Destroy(ref.get(), 2.0f);
    // A paused world has no frame at which the object goes, so 2000 frames stand for "never".
    const int limit = c.framesUntilGone ? c.framesUntilGone : 2000;
    // Stops one frame short, so the checks fix the exact frame: the ref must hold here and be
    // empty after one more Step. In the paused case it must hold after both.
    w.Run(limit - 1, kFrame);
    EXPECT_TRUE(ref) << "gone too early";
    w.Step(kFrame);
    EXPECT_EQ(static_cast<bool>(ref), c.framesUntilGone == 0);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, EngineDelayedDestroy,
                         testing::Values(DelayedCase{"Normal", 1.0f, 120}, DelayedCase{"Double", 2.0f, 60},
                                         DelayedCase{"Half", 0.5f, 240}, DelayedCase{"Ten", 10.0f, 12},
                                         DelayedCase{"Paused", 0.0f, 0}),
                         [](const testing::TestParamInfo<DelayedCase>& i) { return i.param.name; });

// Asks for its own object's delayed destroy from inside its Update.
class TestSelfTimer : public Component {
public:
    bool arm = false;
    void Update() override {
        if (arm) world().Destroy(gameObject(), 2.0f);
        // Clears the request so the delay is asked for once; asking again in every Update would
        // blur the frame it is counted from.
        arm = false;
    }
};

TEST(EngineDelayedDestroyMidFrame, CountsFromTheFrameItWasAskedIn) {
    World w;
    auto* timer = w.CreateObject("Popup")->AddComponent<TestSelfTimer>();
    Ref<GameObject> ref = timer->gameObject();
    // Lets the clock move away from zero, so a delay counted from the start of the world would
    // show as an object gone too soon.
    w.Run(10, kFrame);
    timer->arm = true;
    w.Step(kFrame);  // asked at the scaled time of this frame
    const double askedAt = w.time();
    // After 119 more frames about 1.983 s have passed since the request, just under 2 s; the next
    // Step makes it 120 frames.
    w.Run(119, kFrame);
    EXPECT_TRUE(ref) << "destroyed at " << w.time() - askedAt << " s, before its 2 s were up";
    w.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(EngineDelayedDestroyMidFrame, PausingHoldsItAndDestroyingEarlierWins) {
    World w;
    Ref<GameObject> held = w.CreateObject("Held");
    Ref<GameObject> early = w.CreateObject("Early");
    w.Destroy(held.get(), 1.0f);
    w.Destroy(early.get(), 1.0f);
    // Uses up 30 of the 60 frames that a 1 s delay lasts at normal speed.
    w.Run(30, kFrame);
    w.timeScale = 0;
    w.Run(300, kFrame);
    EXPECT_TRUE(held);
    // A plain Destroy does not wait for the earlier timer and takes effect at the end of the next
    // frame, even with timeScale at 0.
    w.Destroy(early.get());
    w.Step(kFrame);
    EXPECT_FALSE(early);
    w.timeScale = 1;
    // The 301 paused frames add nothing, so this reaches 30 + 29 = 59 counted frames and the
    // following Step is the 60th.
    w.Run(29, kFrame);
    EXPECT_TRUE(held);
    w.Step(kFrame);
    EXPECT_FALSE(held);
}

// ---------------------------------------------------------------- class-wide fields

struct TestScoreBoard {
    inline static int best = 0;
    inline static std::string holder = "nobody";
};
// The values here repeat the initialisers above. A field added to the struct needs a line here
// too, or its value would carry over into the next world.
PB_STATIC_RESET([] {
    TestScoreBoard::best = 0;
    TestScoreBoard::holder = "nobody";
});

TEST(EngineStaticReset, ANewWorldResetsRegisteredClassWideFields) {
    {
        // The first world is gone before the second is made, so the changed values can only be
        // carried over by the static fields themselves.
        World first;
        TestScoreBoard::best = 99;
        TestScoreBoard::holder = "someone";
    }
    World second;
    EXPECT_EQ(TestScoreBoard::best, 0);
    EXPECT_EQ(TestScoreBoard::holder, "nobody");
}

TEST(EngineStaticReset, BuildingContentMidGameLeavesThemAndTheCurrentWorldAlone) {
    World w;
    TestScoreBoard::best = 5;
    // The scratch worlds made while building content must not trigger the resets, and must leave w
    // as the current world afterwards.
    auto content = TwoScenes();  // validating builds scratch worlds
    EXPECT_EQ(TestScoreBoard::best, 5);
    EXPECT_EQ(&World::Current(), &w);
}

}  // namespace

TEST(EngineObjects, SetSiblingIndexMovesAnObjectAmongItsSiblings) {
    World w;
    World::Scope scope(w);
    GameObject* parent = w.CreateObject("Panel");
    GameObject* a = w.CreateObject("A", parent);
    GameObject* b = w.CreateObject("B", parent);
    GameObject* c = w.CreateObject("C", parent);
    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{c, a, b}));
    // An index past the end is held to the last place: 9 among three children puts C at index 2.
    c->SetSiblingIndex(9);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{a, b, c}));
    // The index is the final position once the object has been taken out: A leaves B, C and goes
    // back in at 1, giving B, A, C.
    a->SetSiblingIndex(1);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{b, a, c}));
    EXPECT_EQ(a->siblingIndex(), 1);
    parent->SetSiblingIndex(3);  // no parent: nothing happens
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(EngineHierarchy, SetAsLastSiblingMovesAChildToTheEndAndLeavesCreationOrderAlone) {
    World w;
    GameObject* parent = w.CreateObject("Parent");
    GameObject* first = w.CreateObject("First", parent);
    w.CreateObject("Second", parent);
    w.CreateObject("Third", parent);
    first->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0)->name, "Second");
    EXPECT_EQ(parent->GetChild(2), first);
    EXPECT_EQ(first->siblingIndex(), 2);
    // The world's own list stays in creation order, with Parent at 0 and First at 1, although
    // First is now the last child.
    EXPECT_EQ(w.objects()[1].get(), first);
    // A root object keeps its place.
    GameObject* root = w.CreateObject("Root");
    root->SetAsLastSibling();
    // Root is the newest root, so it was last before the call and must still be last after it.
    EXPECT_EQ(w.RootObjects().back(), root);
}
