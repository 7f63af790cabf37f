/*
 * Checks who may clear the battle's frozen flag and when. A table runs one lock through a sequence
 * of steps and compares the flag after the lock has gone out of scope; two further tests cover the
 * static calls that need no holder, and the flag's separation between worlds. The lock's rule and
 * the controller's ulting flag together decide whether a release clears. Each case builds its own
 * world, so no freeze carries over to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "platform/engine/World.hpp"

// Only the lock's own type writes the flag; everyone else can read it and nothing more.
static_assert(!std::is_assignable_v<decltype((GameController::frozen)), bool>);

namespace {

struct LockWorld {
    // Order matters: scope is made from world, and members are destroyed in reverse, so the scope
    // ends before its world does.
    std::unique_ptr<World> world = std::make_unique<World>(WorldOptions{});
    World::Scope scope{*world};
    GameController* gc = nullptr;
    LockWorld() {
        gc = world->CreateObject("GameController")->AddComponent<GameController>();
        gc->SetEnabled(false);
        // Makes this controller the current one, so that the ulting flag a test sets on it is the
        // one the lock goes by.
        GameController::gameController = gc;
    }
};

enum class Before { Clear, FrozenByOther };
// The two ScopeEnds steps call no Release, so the destructor alone decides the flag.
enum class Steps { TakeRelease, TakeReleaseRefrozenRelease, NeverTake, TakeHandOver, TakeScopeEnds, NeverTakeScopeEnds };

struct OwnershipCase {
    const char* name;
    BattleLock::Ultimate rule;
    bool ulting;
    Before before;
    Steps steps;
    bool frozenAfter;
};

const OwnershipCase kOwnership[] = {
    {"taken and released", BattleLock::Ultimate::Releases, false, Before::Clear, Steps::TakeRelease, false},
    {"a second release leaves a later freeze alone", BattleLock::Ultimate::Releases, false, Before::Clear,
     Steps::TakeReleaseRefrozenRelease, true},
    {"a holder that never took it leaves another's freeze", BattleLock::Ultimate::Releases, false,
     Before::FrozenByOther, Steps::NeverTake, true},
    {"a holder that never took it leaves a clear battle clear", BattleLock::Ultimate::Releases, false, Before::Clear,
     Steps::NeverTake, false},
    {"handed over: still frozen after the holder is gone", BattleLock::Ultimate::Releases, false, Before::Clear,
     Steps::TakeHandOver, true},
    {"a holder that ends without its release clears what it held", BattleLock::Ultimate::Releases, false,
     Before::Clear, Steps::TakeScopeEnds, false},
    {"a holder that ends without taking clears nothing", BattleLock::Ultimate::Releases, false,
     Before::FrozenByOther, Steps::NeverTakeScopeEnds, true},
    {"an enemy's release during the ultimate clears", BattleLock::Ultimate::Releases, true, Before::Clear,
     Steps::TakeRelease, false},
    {"a spell's release during the ultimate leaves it set", BattleLock::Ultimate::Keeps, true, Before::Clear,
     Steps::TakeRelease, true},
    {"a spell ended early during the ultimate leaves it set", BattleLock::Ultimate::Keeps, true, Before::Clear,
     Steps::TakeScopeEnds, true},
    {"a spell's release without the ultimate clears", BattleLock::Ultimate::Keeps, false, Before::Clear,
     Steps::TakeRelease, false},
    {"a spell ended early without the ultimate clears", BattleLock::Ultimate::Keeps, false, Before::Clear,
     Steps::TakeScopeEnds, false},
};

}  // namespace

TEST(BattleLock, ClearsOnlyWhatItTookByItsUltimateRule) {
    for (const OwnershipCase& c : kOwnership) {
        SCOPED_TRACE(c.name);
        LockWorld w;
        w.gc->ulting = c.ulting;
        if (c.before == Before::FrozenByOther) BattleLock::Freeze();
        {
            // The inner block ends the lock before the flag is compared, so each row includes what
            // the destructor does after the listed steps.
            BattleLock lock(c.rule);
            switch (c.steps) {
                case Steps::TakeRelease:
                    lock.Take();
                    EXPECT_TRUE(lock.held());
                    EXPECT_TRUE(GameController::frozen);
                    lock.Release();
                    EXPECT_FALSE(lock.held());
                    break;
                case Steps::TakeReleaseRefrozenRelease:
                    lock.Take();
                    lock.Release();
                    // The lock gave up its hold at the first Release, so the second must not touch
                    // this freeze, which belongs to someone else.
                    BattleLock::Freeze();  // the next action
                    lock.Release();
                    break;
                case Steps::NeverTake: lock.Release(); break;
                case Steps::TakeHandOver:
                    lock.Take();
                    // After the hand-over the destructor leaves the flag set, and whoever takes
                    // over has to clear it.
                    lock.HandOver();
                    EXPECT_FALSE(lock.held());
                    break;
                case Steps::TakeScopeEnds: lock.Take(); break;
                case Steps::NeverTakeScopeEnds: break;
            }
        }
        EXPECT_EQ(GameController::frozen, c.frozenAfter);
    }
}

TEST(BattleLock, TheUnheldClearWaitsForTheUltimate) {
    for (bool ulting : {false, true}) {
        SCOPED_TRACE(ulting);
        LockWorld w;
        w.gc->ulting = ulting;
        BattleLock::Freeze();
        // During the ultimate this call changes nothing, so frozen equals ulting; the plain
        // Unfreeze after it clears either way.
        BattleLock::UnfreezeUnlessUltimate();
        EXPECT_EQ(GameController::frozen, ulting);
        BattleLock::Unfreeze();
        EXPECT_FALSE(GameController::frozen);
    }
}

TEST(BattleLock, EachWorldHasItsOwnLock) {
    LockWorld a;
    BattleLock::Freeze();
    {
        World other{WorldOptions{}};
        World::Scope scope(other);
        // The flag read is that of the world in scope. When the inner scope ends, the first world
        // is current again with its freeze intact.
        EXPECT_FALSE(GameController::frozen);
    }
    EXPECT_TRUE(GameController::frozen);
}
