// Every screen canvas of every scene lays out inside the screen, on a 16:9 screen and on a
// 19.5:9 phone and a 4:3 tablet.
#include <cstdio>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
std::string PathOf(const GameObject* g) {
    std::string p = g->name;
    for (const GameObject* a = g->parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

// Scrolled and masked content may run past the screen: only its viewport counts.
bool Clipped(const GameObject* g) {
    for (const GameObject* a = g->parent(); a; a = a->parent())
        if (a->GetComponent<RectMask2D>() || a->GetComponent<ScrollRect>()) return true;
    return false;
}

void Walk(const GameObject* g, std::vector<const GameObject*>& out) {
    out.push_back(g);
    for (size_t i = 0; i < g->childCount(); ++i) Walk(g->GetChild(i), out);
}

// Every visible widget (an image or a text, shown now or later) on the screen canvases of the
// world whose rect leaves the screen.
std::vector<std::string> WidgetsOffScreen(World& world) {
    const Vector2 screen = ui::ScreenCanvasSize();
    constexpr float kSlack = 0.5f;
    std::vector<std::string> bad;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>(true)) {
        GameObject* root = canvas->gameObject();
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay || CanvasOf(root->parent())) continue;
        std::vector<const GameObject*> all;
        Walk(root, all);
        for (const GameObject* g : all) {
            if (!g->GetComponent<RectTransform>() || Clipped(g)) continue;
            if (!g->GetComponent<Image>() && !g->GetComponent<Text>()) continue;
            Rect r = ComputeRect(g);
            if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > screen.x + kSlack ||
                r.y + r.height > screen.y + kSlack) {
                bad.push_back(PathOf(g) + " at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") size " +
                              std::to_string(r.width) + " x " + std::to_string(r.height));
            }
        }
    }
    return bad;
}
}  // namespace

TEST(ScreenLayout, EveryScreenCanvasOfEverySceneStaysOnScreen) {
    const auto content = RealContent();
    struct Shape {
        const char* name;
        float aspect;
    };
    for (const Shape& shape : {Shape{"16:9", 16.0f / 9.0f}, Shape{"19.5:9", 19.5f / 9.0f}, Shape{"4:3", 4.0f / 3.0f}}) {
        ScreenShape guard(shape.aspect);
        for (int index : content->BuildIndices()) {
            GameWorld w(1, content);
            World::Scope scope(*w);
            w->LoadSceneNow(index);
            for (const std::string& b : WidgetsOffScreen(*w))
                ADD_FAILURE() << shape.name << ", scene " << index << " (" << content->FindScene(index)->name << "): " << b;
        }
    }
}

TEST(ScreenLayout, APhoneScreenKeepsTheWidthAndLosesHeight) {
    ScreenShape guard(19.5f / 9.0f);
    EXPECT_FLOAT_EQ(ui::ScreenCanvasSize().x, 1920.0f);
    EXPECT_NEAR(ui::ScreenCanvasSize().y, 886.15f, 0.01f);
    GameWorld w;
    World::Scope scope(*w);
    w->LoadSceneNow("TitleScreen");
    GameObject* probe = w->CreateObject("Probe");
    probe->AddComponent<Canvas>();
    GameObject* top = w->CreateObject("Top", probe);
    auto* rt = top->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
    rt->sizeDelta = {100, 50};
    top->AddComponent<Image>();
    EXPECT_NEAR(ComputeRect(top).y, 886.15f - 50, 0.01f) << "top-anchored widgets follow the top edge";
    EXPECT_TRUE(WidgetsOffScreen(*w).empty());
    rt->anchoredPosition = {0, 20};
    EXPECT_EQ(WidgetsOffScreen(*w).size(), 1u);
}

// The world a stage button belongs to ("Stage13Button" is in world 2), or 0 for other buttons.
static int WorldOf(const std::string& name) {
    int stage = 0;
    if (std::sscanf(name.c_str(), "Stage%dButton", &stage) != 1 || stage < 1) return 0;
    return (stage - 1) / 10 + 1;
}

TEST(ScreenLayout, TheWorldMapsStageButtonsStandApart) {
    const auto content = RealContent();
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f}) {
        ScreenShape guard(aspect);
        GameWorld w(1, content);
        World::Scope scope(*w);
        w->LoadSceneNow("WorldMap");
        GameObject* stages = w->Find("Canvas/Panel/Stages");
        ASSERT_TRUE(stages);
        std::vector<std::pair<std::string, Rect>> buttons;
        for (GameObject* b : stages->children())
            if (b->GetComponent<Button>()) buttons.push_back({b->name, ComputeRect(b)});
        ASSERT_GE(buttons.size(), 8u);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                // The panel shows one world's ten stages at a time, each world in the same places.
                if (WorldOf(buttons[i].first) != WorldOf(buttons[j].first)) continue;
                const Rect& a = buttons[i].second;
                const Rect& b = buttons[j].second;
                bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << buttons[i].first << " and " << buttons[j].first;
            }
    }
}

namespace {
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct ShapeCase {
    const char* name;
    float aspect;
};
constexpr ShapeCase kShapes[] = {{"16:9", 16.0f / 9.0f}, {"19.5:9", 19.5f / 9.0f}, {"4:3", 4.0f / 3.0f}};

// Active and in no switched-off canvas.
bool Shown(const GameObject* g) {
    if (!g->activeInHierarchy()) return false;
    for (; g; g = g->parent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

// The tap at the control's centre reaches it (or a child of it).
bool Reached(World& w, GameObject* control) {
    for (GameObject* g = ui::HitTest(w, ComputeRect(control).center()); g; g = g->parent())
        if (g == control) return true;
    return false;
}
}  // namespace

// A new player's first look at the map: the pointer stands right above Darhu Forest, the world
// it asks for, and touches no other control; the pop-up beside it covers none of the worlds.
TEST(ScreenLayout, TheMapsFirstPointerStandsOnItsWorldAndThePopupCoversNoWorld) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ScreenShape guard(shape.aspect);
        test_support::TitleWorld t;
        t.w->LoadSceneNow(scenes::kWorldMap);
        t.w.Frames(1);
        GameObject* pointer = t.tm->pointerInstance();
        GameObject* popup = t.tm->dialogueInstance();
        ASSERT_TRUE(pointer);
        ASSERT_TRUE(popup);
        const Rect p = ComputeRect(pointer);
        const Rect forest = ComputeRect(t.w->Find("Canvas/MapView/Map/World1"));
        EXPECT_TRUE(p.center().x >= forest.x && p.center().x <= forest.x + forest.width);
        EXPECT_GE(p.y, forest.y + forest.height * 0.5f) << "the pointer is above the forest's middle";
        EXPECT_LE(p.y, forest.y + forest.height + 10) << "and points at it from just above";
        for (Button* b : t.w->FindObjectsOfType<Button>()) {
            if (b->gameObject() == t.w->Find("Canvas/MapView/Map/World1") || !Shown(b->gameObject())) continue;
            EXPECT_FALSE(Overlap(p, ComputeRect(b->gameObject()))) << "the pointer touches " << b->gameObject()->Path();
        }
        for (int n = 1; n <= 4; ++n) {
            GameObject* world = t.w->Find("Canvas/MapView/Map/World" + std::to_string(n));
            EXPECT_FALSE(Overlap(ComputeRect(popup), ComputeRect(world))) << "the pop-up covers " << world->Path();
        }
    }
}

// The stage panel is solid, and its raid controls lie inside it, clear of Back and the map's
// other bottom controls, each taking its own tap.
TEST(ScreenLayout, TheStagePanelHoldsItsRaidControlsClearOfBack) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ScreenShape guard(shape.aspect);
        test_support::TitleWorld t;
        t.tm->tutorialStage = TutorialManager::kFinished;
        t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
        t.pm->levelsCleared = 30;
        t.w->LoadSceneNow(scenes::kWorldMap);
        t.w.Frames(1);
        ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/MapView/Map/World1"));
        t.w.Frames(1);
        GameObject* panel = t.w->Find("Canvas/Panel");
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->color.a, 1.0f) << "nothing of the map shows through";
        const Rect inside = ComputeRect(panel);
        for (const char* path : {"Canvas/Panel/Raids/SandWyrmRaidButton", "Canvas/Panel/Raids/BoneDragonRaidButton"}) {
            SCOPED_TRACE(path);
            GameObject* raid = t.w->Find(path);
            ASSERT_TRUE(raid && raid->activeInHierarchy());
            const Rect r = ComputeRect(raid);
            EXPECT_TRUE(r.x >= inside.x && r.y >= inside.y && r.x + r.width <= inside.x + inside.width &&
                        r.y + r.height <= inside.y + inside.height)
                << "outside the panel at " << r.x << ", " << r.y;
            for (const char* other : {"Canvas/BackButton", "Canvas/OptionsButton", "Canvas/ChallengeButton"})
                EXPECT_FALSE(Overlap(r, ComputeRect(t.w->Find(other)))) << other;
            EXPECT_TRUE(Reached(*t.w, raid));
        }
        EXPECT_TRUE(Reached(*t.w, t.w->Find("Canvas/BackButton")));
        EXPECT_TRUE(Reached(*t.w, t.w->Find("Canvas/Panel/Stages/Stage1Button")));
    }
}

// The shop's panel and the battle's spoils panel are solid: the menu's buttons and the battle
// behind them do not show through.
TEST(ScreenLayout, TheShopAndSpoilsPanelsAreSolid) {
    GameWorld w;
    World::Scope scope(*w);
    for (const char* name : {"ShopCanvas", "LootPanel"}) {
        SCOPED_TRACE(name);
        GameObject* made = w->Instantiate(name);
        ASSERT_TRUE(made);
        GameObject* panel = made->Find(std::string(name) == "ShopCanvas" ? "Panel" : "Frame");
        ASSERT_TRUE(panel && panel->GetComponent<Image>());
        EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->color.a, 1.0f);
    }
}

namespace {
// Every shown picture of the spell bars (the hero frames, their spells, the cooldown and the
// ultimate).
std::vector<std::pair<std::string, Rect>> ShownBarParts(World& w) {
    std::vector<std::pair<std::string, Rect>> parts;
    for (SpellBarManager* bar : w.FindObjectsOfType<SpellBarManager>(true)) {
        std::vector<const GameObject*> all;
        Walk(bar->gameObject(), all);
        for (const GameObject* g : all)
            if (g->GetComponent<Image>() && g->GetComponent<RectTransform>() && Shown(g))
                parts.push_back({PathOf(g), ComputeRect(g)});
    }
    return parts;
}
}  // namespace

// A won battle's end: Replay and Next come up clear of the spell bar's frames (the closing show
// puts the bar away first), each on screen and taking its own tap, and an enemy's ability banner
// whose caster fell as it was shown does not outlast the fight.
TEST(ScreenLayout, AWonBattlesEndButtonsStayClearOfTheSpellBarAndNoAbilityBannerOutlastsIt) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ScreenShape guard(shape.aspect);
        test_support::TitleWorld t;
        t.tm->tutorialStage = TutorialManager::kFinished;
        t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
        t.pm->GiveFreeKnight();
        t.pm->levelsCleared = 12;
        t.w->LoadSceneNow(scenes::Stage(2));
        t.w.Frames(60 * 6);
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_TRUE(bm);
        ASSERT_FALSE(bm->complete);
        ASSERT_FALSE(ShownBarParts(*t.w).empty()) << "the fight is on, its spell bar up";
        SpellAnnouncer* banner = SpellAnnouncer::Find(*t.w);
        ASSERT_TRUE(banner && banner->panel.get());
        Component* scorpion = t.w->CreateObject("Scorpion")->AddComponent<EnemyController>();
        scorpion->StartRoutine(banner->AnnounceSpell("Poison Sting"));
        t.w->Destroy(scorpion->gameObject());
        t.w.Frames(1);
        ASSERT_TRUE(banner->panel->activeInHierarchy());
        bm->StartRoutine(bm->Complete(false, false));

        GameObject* next = t.w->Find("Battle/BattleControls/ResultControls/Buttons/NextFightButton");
        GameObject* replay = t.w->Find("Battle/BattleControls/ResultControls/Buttons/ReplayFightButton");
        GameObject* back = t.w->Find("Battle/Canvas/BackButton");
        ASSERT_TRUE(next && replay && back);
        bool buttonsCame = false;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            t.w.Frames(1);
            if (frame >= 60) {
                EXPECT_FALSE(banner->panel->activeInHierarchy()) << "the banner is up " << frame << " frames after the win";
            }
            if (!Shown(next)) continue;
            buttonsCame = true;
            // The buttons stand where a full party's frames stand: the bar is away while they show.
            for (const auto& [part, rect] : ShownBarParts(*t.w))
                ADD_FAILURE() << "Replay and Next are up with " << part << " still shown at frame " << frame;
            if (::testing::Test::HasFailure()) break;
        }
        ASSERT_TRUE(buttonsCame) << "the result buttons never came up";
        const Vector2 screen = ui::ScreenCanvasSize();
        for (GameObject* control : {next, replay, back}) {
            EXPECT_TRUE(Shown(control)) << control->name;
            const Rect r = ComputeRect(control);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << control->name;
            GameObject* hit = ui::HitTest(*t.w, ComputeRect(control).center());
            EXPECT_TRUE(Reached(*t.w, control)) << control->name << " is covered by " << (hit ? hit->Path() : "nothing");
        }
        EXPECT_FALSE(Overlap(ComputeRect(next), ComputeRect(replay)));
    }
}
