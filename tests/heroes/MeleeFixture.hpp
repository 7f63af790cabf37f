#pragma once
// Helpers for the Berserker, Paladin and Monk tests: a hero ready to cast (first frame run,
// swing timer set where the test wants it) and the length of a cast in scaled seconds.
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Registry.hpp"
#include "tests/heroes/HeroFixture.hpp"

namespace melee_test {

using hero_test::HeroBattle;
using hero_test::kFrame;
using hero_test::ScaledCase;

inline bool Locked() { return GameController::frozen; }

// A hero of a class template with the fixture's statistics, past its first frame, with its
// swing timer at swing (the combo window opens at 0.7 x 4 s = 2.8 s).
inline GameObject* ReadyHero(HeroBattle& b, const std::string& templ, Vector3 at = {0, 0, -4}, float swing = 0.0f) {
    GameObject* hero = b.Hero(templ, at);
    b.Frames(1);
    HeroBattle::Unit(hero)->swingTimer = swing;
    return hero;
}

// A hero ready to cast (as ReadyHero) with one of its numbers and one multiplier of its class
// set: the number on its statistics or its health component, the multiplier on its class.
template <class Holder, class Class>
GameObject* ReadyScaledHero(HeroBattle& b, const std::string& templ, int32_t Holder::*number, int32_t value,
                            float Class::*multiplier, float factor) {
    GameObject* hero = ReadyHero(b, templ);
    hero->GetComponent<Holder>()->*number = value;
    hero->GetComponent<Class>()->*multiplier = factor;
    return hero;
}

// A hero ready to cast at {0, 0, -4} (as ReadyHero) and an enemy in front of it that is the
// battle's target, one frame on.
struct Duel {
    GameObject* hero;
    GameObject* enemy;
};
inline Duel ReadyDuel(HeroBattle& b, const std::string& templ, float swing = 0.0f) {
    GameObject* hero = ReadyHero(b, templ, {0, 0, -4}, swing);
    GameObject* enemy = b.Target();
    b.Frames(1);
    return {hero, enemy};
}

// Casts a spell as the spell bar does offline.
inline void Cast(GameObject* hero, int32_t spellID, std::vector<float> multipliers = {}) {
    ASSERT_TRUE(HeroBattle::Unit(hero)->StartSpell(spellID, {}, std::move(multipliers)));
}

// Scaled seconds from now until the lock is free (frames stepped x frame time).
inline float SecondsUntilUnlocked(HeroBattle& b, int maxFrames = 1200) {
    int frames = 0;
    while (Locked() && frames < maxFrames) {
        b.world->Step(kFrame);
        ++frames;
    }
    return static_cast<float>(frames) * kFrame;
}

inline constexpr float kLengthTolerance = 2.5f / 60.0f;

// A hero's spell receivers read the caster's 20 rolls: a call with another count (wrongCount)
// is refused and takes no lock; a call with 20 runs the spell, which holds the lock until done.
inline void ExpectReceiversCheckTheRolls(HeroBattle& b, GameObject* hero, std::initializer_list<const char*> calls,
                                         size_t wrongCount) {
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        hero_test::CallWithRolls(*hero, call, wrongCount);
        EXPECT_TRUE(Locked());
        SecondsUntilUnlocked(b);
    }
}

// The spell multiplier of a number of upgrade points, as the statistics build it.
inline float PointsMultiplier(int points) { return 1.0f + 0.1f * static_cast<float>(points); }

inline int Count(const std::vector<std::string>& list, const std::string& item) {
    int n = 0;
    for (const std::string& s : list) n += s == item ? 1 : 0;
    return n;
}

// One spell cast at an enemy, inside or outside the combo window: its length in scaled seconds
// and what the enemy lost.
struct SpellCase {
    int32_t spell;
    bool combo;
    float length;
    int32_t enemyLoss;
};

inline void ExpectCast(const std::string& templ, const SpellCase& c) {
    SCOPED_TRACE(testing::Message() << templ << " spell " << c.spell << (c.combo ? " with combo" : ""));
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, templ, c.combo ? 2.8f : 2.7f);
    HeroBattle::Unit(hero)->swingTimer = c.combo ? 2.8f : 2.7f;
    Cast(hero, c.spell);
    EXPECT_NEAR(SecondsUntilUnlocked(b), c.length, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - c.enemyLoss);
    if (c.combo)
        EXPECT_EQ(HeroBattle::Unit(hero)->swingTimer, 0.0f);
    else
        EXPECT_EQ(HeroBattle::Unit(hero)->swingTimer, 2.7f) << "kept outside the combo window";
}

inline bool HasChildNamed(const GameObject* parent, const std::string& name) {
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->name == name) return true;
    return false;
}

}  // namespace melee_test
