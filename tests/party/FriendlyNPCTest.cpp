// A friendly character in the main menu: it stands in its menu pose, a tap on the vendor opens
// the shop, a tap on anyone else greets the player, and a tap beside it does nothing.
#include <gtest/gtest.h>

#include "party/FriendlyNPCController.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

namespace {

// Where a player sees the character: the point one unit above its feet on the screen.
Vector2 DrawnAt(party_test::MenuWorld& m, GameObject* character) {
    Vector2 at{};
    Camera* camera = m.w->FindWithTag("MainCamera")->GetComponent<Camera>();
    EXPECT_TRUE(camera->WorldToScreenPoint(character->transform.position() + Vector3{0, 1, 0}, at));
    return at;
}

void TapAt(party_test::MenuWorld& m, Vector2 at) {
    World& world = *m.w;
    world.QueueInput([&world, at] { world.input().PointerDown(at); });
    m.w.Frames(1);
    world.QueueInput([&world, at] { world.input().PointerUp(at); });
    m.w.Frames(1);
}

bool ShopOpen(party_test::MenuWorld& m) { return m.Find("ShopCanvas")->GetComponent<Canvas>()->enabled(); }

struct Npc {
    party_test::MenuWorld m;
    GameObject* npc = nullptr;
    Vector2 drawnAt{};
    explicit Npc(bool vendor) {
        m.EnterMainMenu({{"Knight", "Arn"}});
        npc = m.w->CreateObject("Trader");
        npc->transform.localPosition = {5.25f, 0, 0.5f};  // in view of the line-up's first hero
        npc->AddComponent<Model>()->size = {1, 2, 1};
        npc->AddComponent<Collider>();
        GameObject* body = m.w->CreateObject("Body", npc);
        body->AddComponent<Animator>();
        npc->AddComponent<FriendlyNPCController>()->vendor = vendor;
        m.w.Frames(1);
        drawnAt = DrawnAt(m, npc);
    }
    void TapAt(Vector2 at) { ::TapAt(m, at); }
    bool ShopOpen() { return ::ShopOpen(m); }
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

// The main menu's merchant stands beside the line-up, in its menu pose; a tap on it opens the shop.
TEST(FriendlyNPC, TheMainMenusMerchantOpensTheShopAtATap) {
    party_test::MenuWorld m;
    m.EnterMainMenu({{"Knight", "Arn"}});
    GameObject* merchant = m.Find("Merchant");
    ASSERT_NE(merchant, nullptr);
    ASSERT_NE(merchant->GetComponent<FriendlyNPCController>(), nullptr);
    EXPECT_TRUE(merchant->GetComponent<FriendlyNPCController>()->vendor);
    EXPECT_TRUE(merchant->GetComponent<Animator>()->GetBool("MenuMode"));
    const Vector2 at = DrawnAt(m, merchant);
    EXPECT_EQ(ui::HitTest(*m.w, at), nullptr) << "a control covers the merchant";
    ASSERT_FALSE(ShopOpen(m));
    TapAt(m, at);
    EXPECT_TRUE(ShopOpen(m));
}

}  // namespace
