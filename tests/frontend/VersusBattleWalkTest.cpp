// Two games play the online versus battle as two players do: both go online from the main
// menu, the first queues, the second joins, the first accepts, both load the versus scene, each
// creates its own party, the battle starts once both are ready and runs to its result, which
// both agree on; Back takes each player back to the main menu, off the service.
#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/support/OnlinePlayer.hpp"

using namespace online_player;

namespace {

struct VersusWalk : TwoPlayers {
    static BattleManager* Battle(Player& p) {
        World::Scope scope(*p.w);
        return BattleManager::bm.get();
    }
    static int32_t Gold(Player& p) {
        World::Scope scope(*p.w);
        return MoneyManager::mm->currentGold;
    }
    // Into the versus battle from the two main menus.
    void IntoTheBattle() {
        ann->GoOnline("Ann");
        bob->GoOnline("Bob");
        ASSERT_TRUE(ann->Click(kJoin));
        Frames(3);
        ASSERT_TRUE(bob->Click(kJoin));
        Frames(3);
        ASSERT_TRUE(ann->Shown(kAccept));
        ASSERT_TRUE(ann->Click(kAccept));
        for (int f = 0; f < 60 && (ann->w->activeSceneIndex() != scenes::kVersusBattle ||
                                   bob->w->activeSceneIndex() != scenes::kVersusBattle);
             ++f)
            Frames(1);
        ASSERT_EQ(ann->w->activeSceneIndex(), scenes::kVersusBattle);
        ASSERT_EQ(bob->w->activeSceneIndex(), scenes::kVersusBattle);
        for (int f = 0; f < 60 * 5 && !(Battle(*ann) && Battle(*ann)->startNetworkBattle && Battle(*bob) &&
                                        Battle(*bob)->startNetworkBattle);
             ++f)
            Frames(1);
        ASSERT_TRUE(Battle(*ann)->startNetworkBattle && Battle(*bob)->startNetworkBattle) << "both reported ready";
        // The party comes 2 s after the start, the opponent's heroes become the targets 2 s later.
        Frames(60 * 4 + 10);
    }
    // Every hero of the battle on one peer, with its health there and on the other peer.
    void ExpectBothAgreeOnEveryHero() {
        World::Scope scope(*ann->w);
        int heroes = 0;
        for (PlayerCharHealth* health : ann->w->FindObjectsOfType<PlayerCharHealth>(true)) {
            auto* view = health->GetComponent<NetworkView>();
            ASSERT_TRUE(view);
            NetworkView* other = bob->room().FindView(view->viewId);
            ASSERT_TRUE(other) << health->gameObject()->name << " is on one peer only";
            auto* otherHealth = other->GetComponent<PlayerCharHealth>();
            SCOPED_TRACE(health->gameObject()->name + " of actor " + std::to_string(view->ownerActorNumber()));
            EXPECT_EQ(health->currentHealth, otherHealth->currentHealth);
            EXPECT_EQ(health->dead, otherHealth->dead);
            ++heroes;
        }
        EXPECT_EQ(heroes, 2) << "each player's free Knight";
    }
};

}  // namespace

TEST_F(VersusWalk, TwoPlayersFightTheVersusBattleToItsResultAndGoBack) {
    const int32_t annGold = Gold(*ann), bobGold = Gold(*bob);
    IntoTheBattle();
    BattleManager* ma = Battle(*ann);
    BattleManager* mb = Battle(*bob);
    // Each peer made its own party; both see the first player's on the slot markers and the
    // second player's on the spawn points, turned to face them.
    {
        World::Scope scope(*ann->w);
        ASSERT_EQ(ma->party.size(), 5u);
        ASSERT_TRUE(ma->party[0].get());
        EXPECT_TRUE(ma->party[0]->GetComponent<NetworkView>()->IsMine());
        EXPECT_EQ(ma->party[0]->transform.position(), GameController::gameController->slotPositions5Man[0]->transform.position());
        ASSERT_EQ(ma->targets.size(), 1u) << "the opponent's Knight is the target";
        EXPECT_EQ(ma->targets[0]->transform.position(), ma->positions[0]->transform.position());
    }
    {
        World::Scope scope(*bob->w);
        ASSERT_TRUE(mb->party[0].get());
        EXPECT_EQ(mb->party[0]->transform.position(), mb->positions[0]->transform.position());
        EXPECT_NEAR(mb->party[0]->transform.eulerAngles().y, 180.0f, 1e-3f);
    }
    EXPECT_EQ(ann->TextOf("Players/FirstPlayer"), "Ann");
    EXPECT_EQ(ann->TextOf("Players/SecondPlayer"), "Bob");
    EXPECT_EQ(ann->TextOf("Battle/Canvas/FightClock"), "") << "a versus battle keeps no fight clock";
    {
        // The names stand in the band at the top that the target's health label never enters
        // (it stayed under them and covered "vs").
        World::Scope scope(*ann->w);
        for (const char* name : {"Players/FirstPlayer", "Players/Versus", "Players/SecondPlayer"}) {
            const Rect r = ComputeRect(ann->Find(name));
            EXPECT_GE(r.y, Camera::ScreenSize().y - 90.0f) << name;
        }
    }
    EXPECT_EQ(bob->TextOf("Players/FirstPlayer"), "Ann");
    // Each peer made its pause synchroniser and found the other's.
    for (Player* p : {ann.get(), bob.get()}) {
        World::Scope scope(*p->w);
        EXPECT_EQ(p->w->FindGameObjectsWithTag("PVPHelper").size(), 2u);
    }
    // The fight runs to its end on both.
    for (int s = 0; s < 240 && !(ma->complete && mb->complete); ++s) Frames(60);
    ASSERT_TRUE(ma->complete && mb->complete) << "the battle ended on both peers";
    Frames(60 * 12);
    ExpectBothAgreeOnEveryHero();
    const std::string annResult = ann->TextOf("Battle/Canvas/FlyInTextLeft/ResultLine");
    const std::string bobResult = bob->TextOf("Battle/Canvas/FlyInTextLeft/ResultLine");
    ASSERT_TRUE((annResult == "WIN!" && bobResult == "LOSE") || (annResult == "LOSE" && bobResult == "WIN!"))
        << annResult << " / " << bobResult;
    Player& winner = annResult == "WIN!" ? *ann : *bob;
    Player& loser = annResult == "WIN!" ? *bob : *ann;
    EXPECT_EQ(Gold(winner), (&winner == ann.get() ? annGold : bobGold) + 500);
    EXPECT_EQ(Gold(loser), &loser == ann.get() ? annGold : bobGold);
    // The battle's own gold counter shows the purse with the prize, as the spoils panel does.
    EXPECT_EQ(winner.TextOf("Battle/Canvas/MoneyText"), std::to_string(Gold(winner)));
    EXPECT_EQ(loser.TextOf("Battle/Canvas/MoneyText"), std::to_string(Gold(loser)));
    // Back leaves the service and the battle.
    for (Player* p : {ann.get(), bob.get()}) {
        ASSERT_TRUE(p->Click("Battle/Canvas/BackButton"));
    }
    for (int f = 0; f < 120 && (ann->w->activeSceneIndex() != scenes::kMainMenu || bob->w->activeSceneIndex() != scenes::kMainMenu); ++f)
        Frames(1);
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kMainMenu);
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kMainMenu);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(bob->room().connected());
}

TEST_F(VersusWalk, OneSideClosingMidBattleEndsTheOthersBattleWithoutAFreeze) {
    IntoTheBattle();
    BattleManager* ma = Battle(*ann);
    Frames(60 * 2);
    ASSERT_FALSE(ma->complete);
    // Bob's game closes: his connection goes with it.
    bob.reset();
    for (int s = 0; s < 30 && !ma->complete; ++s) ann->w.Frames(60);
    EXPECT_TRUE(ma->complete) << "the opponent's party left with him: Ann's battle is won";
    ann->w.Frames(60 * 12);
    EXPECT_EQ(ann->TextOf("Battle/Canvas/FlyInTextLeft/ResultLine"), "WIN!");
    // Back takes her out.
    ASSERT_TRUE(ann->Click("Battle/Canvas/BackButton"));
    for (int f = 0; f < 120 && ann->w->activeSceneIndex() != scenes::kMainMenu; ++f) ann->w.Frames(1);
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kMainMenu);
}

// The target's health label keeps off each player's own Knight: the second player sees the
// opponent's Knight in front of its own, so above the target's frame the label lay on it.
TEST_F(VersusWalk, TheTargetsHealthLabelLiesOnNeitherPlayersOwnKnight) {
    IntoTheBattle();
    Frames(2);
    for (Player* p : {ann.get(), bob.get()}) {
        World::Scope scope(*p->w);
        SCOPED_TRACE(p == ann.get() ? "the first player" : "the second player");
        BattleManager* m = Battle(*p);
        ASSERT_TRUE(m->target && m->hpText);
        ASSERT_FALSE(m->hpText->text.empty()) << "the label shows the target's health";
        const Rect label = ComputeRect(m->hpText->gameObject());
        Camera* cam = Camera::Main(*p->w);
        ASSERT_TRUE(cam);
        GameObject* own = m->party[0].get();
        ASSERT_TRUE(own);
        int parts = 0;
        for (const Model* model : own->GetComponentsInChildren<Model>()) {
            Vector2 at;
            if (!model->visible || !cam->WorldToScreenPoint(model->gameObject()->transform.position(), at)) continue;
            bool body = true;
            for (const GameObject* g = model->gameObject(); g && g != own; g = g->parent())
                body = body && g->name != "HealthFrame" && g->name != "CastingRing" && g->name != "BattleText";
            if (!body) continue;
            ++parts;
            EXPECT_FALSE(at.x > label.x && at.x < label.x + label.width && at.y > label.y && at.y < label.y + label.height)
                << model->gameObject()->name << " at " << at.x << "," << at.y << " under the label at " << label.x << ","
                << label.y;
        }
        EXPECT_GT(parts, 0) << "the Knight is drawn";
    }
}
