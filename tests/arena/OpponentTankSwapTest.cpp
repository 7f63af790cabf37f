// The knight opponent's Defend brings it to the front of the opponents' line: it exchanges its
// entry of the battle's target list, its place and who may be chosen with the front opponent,
// wherever the two stand.
#include <gtest/gtest.h>

#include <string>

#include "tests/arena/ArenaFixture.hpp"

using arena_test::ArenaWorld;

namespace {
struct Pair {
    int front;
    int knight;
};
}  // namespace

TEST(OpponentTankSwap, TheKnightAndTheFrontOpponentExchangeEntriesPlacesAndTargetableFlags) {
    // Among them the knight in entry 4 behind the front in entry 3, and in entry 2 behind 1.
    const Pair pairs[] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {2, 3}, {0, 4}, {2, 4}, {3, 4}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE("front " + std::to_string(p.front) + ", knight " + std::to_string(p.knight));
        ArenaWorld w;
        // The entries before the front opponent have fallen and left empty entries.
        w.u.bm->targets.assign(static_cast<size_t>(p.front), Ref<GameObject>());
        for (int k = p.front; k < p.knight; ++k) w.Opponent<PvpOpponent>("ArenaBerserker", 5, {2.0f * k, 0, 3});
        auto* knight = w.Opponent<PVPKnight>("ArenaKnight", 5, {2.0f * p.knight, 0, 3});
        ASSERT_NE(knight, nullptr);
        GameObject* front = w.u.bm->targets[static_cast<size_t>(p.front)].get();
        ASSERT_EQ(knight->FirstPartyMemberAlive(), front);
        const Vector3 frontAt = front->transform.position();
        const Vector3 knightAt = knight->gameObject()->transform.position();

        ASSERT_TRUE(w.RunToEnd(*knight, knight->Defend()));

        EXPECT_EQ(w.u.bm->targets[static_cast<size_t>(p.front)].get(), knight->gameObject());
        EXPECT_EQ(w.u.bm->targets[static_cast<size_t>(p.knight)].get(), front);
        EXPECT_EQ(knight->startPosition, frontAt);
        EXPECT_EQ(front->GetComponent<PvpOpponent>()->startPosition, knightAt);
        EXPECT_TRUE(knight->targetable);
        EXPECT_TRUE(ArenaWorld::Stats(*knight).targetable);
        EXPECT_FALSE(front->GetComponent<PvpOpponent>()->targetable);
        EXPECT_FALSE(front->GetComponent<EnemyController>()->targetable);
        // Each walks to its new place (the passive knight's turn, which walks, is off here).
        EXPECT_EQ(knight->targetPos, frontAt);
        EXPECT_EQ(front->GetComponent<PvpOpponent>()->targetPos, knightAt);
    }
}

TEST(OpponentTankSwap, AKnightAlreadyInFrontDefendsWithoutASwap) {
    ArenaWorld w;
    auto* knight = w.Opponent<PVPKnight>("ArenaKnight", 5, {0, 0, 3});
    GameObject* other = w.Opponent<PvpOpponent>("ArenaMage", 5, {2, 0, 3})->gameObject();
    ASSERT_NE(knight, nullptr);
    knight->StartRoutine(knight->Defend());
    // The buff comes 0.5 + 0.4 + 1.8 s in: without the swap's 0.3 s wait.
    w.u.Seconds(2.75f);
    EXPECT_TRUE(BuffManager::Of(*knight->gameObject())->HasBuff("Defend"));
    EXPECT_EQ(w.u.bm->targets[0].get(), knight->gameObject());
    EXPECT_EQ(w.u.bm->targets[1].get(), other);
}

TEST(OpponentTankSwap, InATenHeroBattleTheLastOpponentStandingIsTheFront) {
    ArenaWorld w;
    w.u.bm->tenManBoss = true;
    w.u.bm->targets.assign(9, Ref<GameObject>());
    auto* knight = w.Opponent<PVPKnight>("ArenaKnight", 5);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->FirstPartyMemberAlive(), knight->gameObject());
    w.u.bm->tenManBoss = false;
    EXPECT_EQ(knight->FirstPartyMemberAlive(), nullptr);
}
