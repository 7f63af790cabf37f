// A friendly character in the main menu: it stands in its menu pose, a tap on the vendor opens
// the shop, a tap on anyone else greets the player, and a tap beside it does nothing.
#include <gtest/gtest.h>

#include "party/FriendlyNPCController.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

namespace {

struct Npc {
    party_test::MenuWorld m;
    GameObject* npc = nullptr;
    Vector2 drawnAt{};
    explicit Npc(bool vendor) {
        m.EnterMainMenu({{"Knight", "Arn"}});
        npc = m.w->CreateObject("Trader");
        npc->transform.localPosition = {3, 0, 2};
        npc->AddComponent<Model>()->size = {1, 2, 1};
        npc->AddComponent<Collider>();
        GameObject* body = m.w->CreateObject("Body", npc);
        body->AddComponent<Animator>();
        npc->AddComponent<FriendlyNPCController>()->vendor = vendor;
        m.w.Frames(1);
        Camera* camera = m.w->FindWithTag("MainCamera")->GetComponent<Camera>();
        EXPECT_TRUE(camera->WorldToScreenPoint(npc->transform.position() + Vector3{0, 1, 0}, drawnAt));
    }
    void TapAt(Vector2 at) {
        World& world = *m.w;
        world.QueueInput([&world, at] { world.input().PointerDown(at); });
        m.w.Frames(1);
        world.QueueInput([&world, at] { world.input().PointerUp(at); });
        m.w.Frames(1);
    }
    bool ShopOpen() { return m.Find("ShopCanvas")->GetComponent<Canvas>()->enabled(); }
};

TEST(FriendlyNPC, StandsInItsMenuPose) {
    Npc n(false);
    EXPECT_TRUE(n.npc->Find("Body")->GetComponent<Animator>()->GetBool("MenuMode"));
}

TEST(FriendlyNPC, TheVendorOpensTheShopAndAnyoneElseGreets) {
    {
        Npc n(true);
        ASSERT_FALSE(n.ShopOpen());
        n.TapAt(n.drawnAt);
        EXPECT_TRUE(n.ShopOpen());
        EXPECT_EQ(n.m.LastMessage(), "");
    }
    {
        Npc n(false);
        n.TapAt({n.drawnAt.x + 400, n.drawnAt.y});
        EXPECT_EQ(n.m.LastMessage(), "") << "a tap beside the character";
        n.TapAt(n.drawnAt);
        EXPECT_EQ(n.m.LastMessage(), "Hello, I'm an NPC. there isnt very much going on here yet");
        EXPECT_FALSE(n.ShopOpen());
    }
}

}  // namespace
