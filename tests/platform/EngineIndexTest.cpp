// The world's indexes: components by class and objects by tag answer lookups in creation order
// without looking at the rest of the world, the cached active-in-hierarchy flag follows every
// change, and the frame visits only the components that define a hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Unit : public Component {};
class Hero : public Unit {};
class Wolf : public Unit {};
// Not a component: lookups by an interface go through the same index.
class Targetable {
public:
    virtual ~Targetable() = default;
};
class Dummy : public Component, public Targetable {};

template <class C>
std::vector<std::string> OwnerNames(const std::vector<C*>& components) {
    std::vector<std::string> out;
    for (auto* c : components) out.push_back(dynamic_cast<Component*>(c)->gameObject()->name);
    return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* g : objects) out.push_back(g->name);
    return out;
}

TEST(EngineIndex, ABaseClassLookupMergesItsClassesInObjectOrderThenComponentOrder) {
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    GameObject* c = w.CreateObject("C");
    c->AddComponent<Wolf>();
    b->AddComponent<Hero>();
    a->AddComponent<Wolf>();
    // Added last, but on the first object: it comes first, before A's own later component.
    a->AddComponent<Hero>();
    c->AddComponent<Hero>();

    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Unit>()), (std::vector<std::string>{"A", "A", "B", "C", "C"}));
    std::vector<Unit*> units = w.FindObjectsOfType<Unit>();
    EXPECT_NE(dynamic_cast<Wolf*>(units[0]), nullptr);  // A's Wolf was attached before A's Hero
    EXPECT_NE(dynamic_cast<Hero*>(units[1]), nullptr);
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Hero>()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(w.FindObjectOfType<Unit>(), units[0]);
    EXPECT_EQ(w.FindObjectOfType<Hero>()->gameObject(), a);
    EXPECT_EQ(a->GetComponent<Unit>(), units[0]);
    EXPECT_EQ(a->GetComponents<Hero>().size(), 1u);
    EXPECT_EQ(w.FindObjectOfType<Dummy>(), nullptr);
}

TEST(EngineIndex, LookupsSkipWhatIsInactiveOrDyingAndForgetWhatIsGone) {
    World w;
    GameObject* parent = w.CreateObject("Parent");
    GameObject* child = w.CreateObject("Child", parent);
    GameObject* other = w.CreateObject("Other");
    child->AddComponent<Hero>();
    Hero* otherHero = other->AddComponent<Hero>();
    other->AddComponent<Wolf>();

    parent->SetActive(false);
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Hero>()), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Hero>(true)), (std::vector<std::string>{"Child", "Other"}));
    EXPECT_EQ(w.FindObjectOfType<Hero>(), otherHero);

    w.Destroy(otherHero);  // dying: gone from lookups at once, destroyed at the frame's end
    EXPECT_EQ(w.FindObjectOfType<Hero>(), nullptr);
    EXPECT_EQ(other->GetComponent<Unit>()->gameObject(), other);  // the Wolf is still there
    w.Step(kFrame);
    parent->SetActive(true);
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Unit>()), (std::vector<std::string>{"Child", "Other"}));

    w.Destroy(parent);
    w.Step(kFrame);
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Hero>(true)), std::vector<std::string>{});
    // A new object reusing the freed slots still comes last.
    GameObject* late = w.CreateObject("Late");
    late->AddComponent<Hero>();
    EXPECT_EQ(OwnerNames(w.FindObjectsOfType<Unit>()), (std::vector<std::string>{"Other", "Late"}));
}

// A scene's page goes with its scene and comes back with the next load of it, after other
// classes came and went: the lookup finds it again every time.
TEST(EngineIndex, AClassWhoseInstancesAllWentIsFoundAgainWhenOneComesBack) {
    World w;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        GameObject* menu = w.CreateObject("Menu");
        Hero* page = menu->AddComponent<Hero>();
        EXPECT_EQ(w.FindObjectOfType<Hero>(true), page);
        w.Destroy(menu);
        w.Step(kFrame);
        // Another scene, with classes of its own.
        GameObject* map = w.CreateObject("Map");
        map->AddComponent<Wolf>();
        if (visit == 0) map->AddComponent<Dummy>();
        EXPECT_EQ(w.FindObjectOfType<Hero>(true), nullptr);
        w.Destroy(map);
        w.Step(kFrame);
    }
}

TEST(EngineIndex, AnInterfaceLookupFindsTheComponentsThatHaveIt) {
    World w;
    w.CreateObject("Plain")->AddComponent<Hero>();
    Dummy* d = w.CreateObject("Dummy")->AddComponent<Dummy>();
    EXPECT_EQ(w.FindObjectOfType<Targetable>(), static_cast<Targetable*>(d));
    EXPECT_EQ(d->gameObject()->GetComponent<Targetable>(), static_cast<Targetable*>(d));
    EXPECT_EQ(w.FindObjectsOfType<Targetable>().size(), 1u);
}

TEST(EngineIndex, RetaggingMovesAnObjectBetweenTagListsAndKeepsCreationOrder) {
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    GameObject* c = w.CreateObject("C");
    c->tag = "Enemy";
    a->tag = "Enemy";
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Untagged")), (std::vector<std::string>{"B"}));
    // A fallen enemy is untagged (the death rule) and no longer found as one.
    a->tag = "Untagged";
    b->tag = std::string("Enemy");
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Untagged")), (std::vector<std::string>{"A"}));
    EXPECT_EQ(w.FindWithTag("Enemy"), b);
    EXPECT_TRUE(b->tag == "Enemy");
    EXPECT_TRUE(b->tag != "Player");
    EXPECT_EQ(b->tag, c->tag);
    w.Destroy(b);
    EXPECT_EQ(w.FindWithTag("Enemy"), c);
    w.Step(kFrame);
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"C"}));
}

TEST(EngineIndex, ActiveInHierarchyFollowsActivationAndParentChanges) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* mid = w.CreateObject("Mid", root);
    GameObject* leaf = w.CreateObject("Leaf", mid);
    GameObject* off = w.CreateObject("Off");
    off->SetActive(false);

    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());  // Mid is still off
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    leaf->SetParent(off);
    EXPECT_FALSE(leaf->activeInHierarchy());
    GameObject* born = w.CreateObject("Born", leaf);
    EXPECT_FALSE(born->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(born->activeInHierarchy());
    leaf->SetParent(nullptr);
    off->SetActive(false);
    EXPECT_TRUE(born->activeInHierarchy());
}

// Counts its frame hooks; the base class defines none.
class Quiet : public Component {};
class Loud : public Quiet {
public:
    int updates = 0;
    int lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};
class LateOnly : public Component {
public:
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

TEST(EngineIndex, AClassWithoutAHookStopsBeingVisitedAndItsSubclassesStillAre) {
    World w;
    GameObject* g = w.CreateObject("G");
    g->AddComponent<Quiet>();
    Loud* loud = g->AddComponent<Loud>();
    LateOnly* late = g->AddComponent<LateOnly>();
    w.Run(3, kFrame);
    EXPECT_EQ(loud->updates, 3);
    EXPECT_EQ(loud->lateUpdates, 3);
    EXPECT_EQ(late->lateUpdates, 3);
    // New instances of each class, after the engine learnt which hooks they have.
    Loud* loud2 = w.CreateObject("H")->AddComponent<Loud>();
    LateOnly* late2 = w.CreateObject("I")->AddComponent<LateOnly>();
    w.CreateObject("J")->AddComponent<Quiet>();
    w.Run(2, kFrame);
    EXPECT_EQ(loud2->updates, 2);
    EXPECT_EQ(loud2->lateUpdates, 2);
    EXPECT_EQ(late2->lateUpdates, 2);
    EXPECT_EQ(loud->updates, 5);
}

}  // namespace
