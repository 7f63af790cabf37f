// A Berserker or Paladin spell run by another host (as the ultimate runs it) whose hero leaves
// the field mid-spell: the spell ends at once and gives back what it held. Outside the ultimate
// it frees the battle and hands the camera back; while the ultimate runs, the ultimate keeps
// both (it releases them itself).
#include <gtest/gtest.h>

#include <functional>

#include "heroes/Berserker.hpp"
#include "heroes/Paladin.hpp"
#include "tests/heroes/MeleeFixture.hpp"

using namespace melee_test;

namespace {

struct Case {
    const char* name;
    const char* templ;
    std::function<Routine(GameObject*)> spell;
    float secondsIn;  // inside one of the spell's waits
};

template <class T>
T* Of(GameObject* hero) {
    return hero->GetComponent<T>();
}

const Case kCases[] = {
    {"Berserker swing", "Berserker", [](GameObject* h) { return Of<Berserker>(h)->AutoAttack(0); }, 0.1f},
    {"Berserk", "Berserker", [](GameObject* h) { return Of<Berserker>(h)->BerserkingAttack({}); }, 1.6f},
    {"Cleave", "Berserker", [](GameObject* h) { return Of<Berserker>(h)->Cleave({}); }, 0.5f},
    {"Rage", "Berserker", [](GameObject* h) { return Of<Berserker>(h)->PowerUp(); }, 1.0f},
    {"Holy Sword", "Paladin", [](GameObject* h) { return Of<Paladin>(h)->HolySword({}); }, 1.6f},
    {"Protect", "Paladin", [](GameObject* h) { return Of<Paladin>(h)->Defend({}); }, 1.2f},
    {"Magic Barrier", "Paladin", [](GameObject* h) { return Of<Paladin>(h)->MagicZone({}); }, 0.7f},
};

}  // namespace

TEST(MeleeHeroGone, ASpellRunElsewhereGivesBackTheLockAndTheCamera) {
    for (const bool ulting : {false, true})
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << (ulting ? " in the ultimate" : ""));
            HeroBattle b;
            GameObject* hero = ReadyHero(b, c.templ, {0, 0, -4}, 0.0f);
            GameObject* enemy = b.Target();
            b.Frames(1);
            b.gc->ulting = ulting;
            RoutineHandle spell = b.gc->StartRoutine(c.spell(hero));
            b.Seconds(c.secondsIn);
            ASSERT_TRUE(Locked());
            ASSERT_TRUE(b.world->IsRunning(spell));
            // The camera on a unit that stays, so that only the spell's end could move it.
            b.camera->cameraMode = CameraModes::Focus;
            b.camera->camTarget = enemy;

            b.world->Destroy(hero);
            b.Frames(1);
            EXPECT_FALSE(b.world->IsRunning(spell)) << "ends in the frame after its hero went";
            if (ulting) {
                EXPECT_TRUE(Locked()) << "handed to the ultimate";
                EXPECT_EQ(b.camera->cameraMode, CameraModes::Focus) << "the ultimate directs the camera";
            } else {
                EXPECT_FALSE(Locked());
                EXPECT_EQ(b.camera->cameraMode, CameraModes::Manual);
            }
            b.Seconds(3.0f);
            EXPECT_EQ(Locked(), ulting) << "nothing takes the lock again for the spell";
        }
}
