// The main menu: the lineup and its backdrop, the counters, swipes from hero to hero, the
// character menu's tabs and its open and close buttons, and the help screen's changelog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/HelpMenu.hpp"
#include "frontend/MainMenuManager.hpp"
#include "frontend/MenuNavigation.hpp"
#include "frontend/WanderAroundMenu.hpp"
#include "party/SpinWithMouse.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/services/SocketRoomTransport.hpp"
#include "platform/ui/Ui.hpp"
#include "core/SceneIndex.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/LoopbackHttpServer.hpp"
#include "tests/support/ReturningPlayer.hpp"
#include "tests/support/RoomdLoopback.hpp"

namespace {

// The main menu as a player reaches it: the title screen first, then build index 1.
struct MainMenuWorld {
    GameWorld w;
    explicit MainMenuWorld(int32_t levelsCleared = 0, int heroes = 1) {
        World::Scope scope(*w);
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        PartyManager* pm = PartyManager::pm.get();
        pm->levelsCleared = levelsCleared;
        const char* classes[] = {"Knight", "Priest", "Mage", "Archer"};
        for (int n = 2; n <= heroes; ++n) {
            RosterEntry e = pm->entry(n);
            e.charClass = classes[(n - 1) % 4];
            e.unitID = pm->unitIDCount++;
            e.level = 1;
            e.name = "Hero" + std::to_string(n);
        }
        AsReturningPlayer();
        w->LoadSceneNow(scenes::kMainMenu);
        w.Frames(2);
    }
    World::Scope Enter() { return World::Scope(*w); }
    MainCamera& director() { return *MainCamera::Find(*w); }
    GameObject* Find(const std::string& path) { return w->Find(path); }
    bool CanvasOn(const std::string& path) { return Find(path)->GetComponent<Canvas>()->enabled(); }
    void Click(const std::string& path) {
        ASSERT_TRUE(ui::ClickPath(*w, path)) << path;
        w.Frames(1);
    }
    void Touch(float fromX, float toX) {
        World& world = *w;
        world.QueueInput([&world, fromX] { world.input().PointerDown({fromX, 300}); });
        w.Frames(1);
        world.QueueInput([&world, toX] { world.input().PointerUp({toX, 300}); });
        w.Frames(1);
    }
};

TEST(MainMenu, TheLineupStandsBeforeTheBackdropOfThePlayersWorld) {
    struct Case {
        int32_t cleared;
        const char* environment;
        bool forestSky;
    } cases[] = {{0, "World1Environment(Clone)", true},  {9, "World1Environment(Clone)", true},
                 {10, "World2Environment(Clone)", false}, {19, "World2Environment(Clone)", false},
                 {20, "World3Environment(Clone)", false}, {30, "World4Environment(Clone)", false},
                 {40, "World4Environment(Clone)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        MainMenuWorld m(c.cleared);
        auto scope = m.Enter();
        MainMenuManager* manager = m.w->FindObjectOfType<MainMenuManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->environment);
        EXPECT_EQ(manager->environment->name, c.environment);
        // The forest sky, lit by the world 1 ambient light, only with world 1.
        EXPECT_EQ(static_cast<bool>(manager->skybox), c.forestSky);
        Sky* sky = m.w->FindObjectOfType<Sky>();
        EXPECT_EQ(sky != nullptr, c.forestSky);
        if (sky) {
            EXPECT_EQ(sky->ambient, manager->ambientLight1);
        }
        EXPECT_EQ(m.director().cameraMode, CameraModes::Lineup);
        ASSERT_TRUE(GameController::gameController->party1);  // the free Knight stands there
        EXPECT_FALSE(GameController::gameController->hardMode);
    }
}

TEST(MainMenu, TheCountersShowTheWalletExceptWhileAMenuIsOpen) {
    MainMenuWorld m;
    auto scope = m.Enter();
    MoneyManager::mm->currentGold = 1234;
    MoneyManager::mm->currentRubies = 56;
    m.w.Frames(1);
    EXPECT_EQ(m.Find("Canvas/Gold/Value")->GetComponent<Text>()->text, "1234");
    EXPECT_EQ(m.Find("Canvas/Rubies/Value")->GetComponent<Text>()->text, "56");
    m.Click("Canvas/Buttons/CharacterMenuButton");
    MoneyManager::mm->currentRubies = 99;
    m.w.Frames(1);
    EXPECT_EQ(m.Find("Canvas/Rubies/Value")->GetComponent<Text>()->text, "56");
}

TEST(MainMenu, ASwipeMovesTheCameraToTheNextOrPreviousHero) {
    MainMenuWorld m(0, 3);
    auto scope = m.Enter();
    GameController& gc = *GameController::gameController;
    ASSERT_TRUE(gc.party3);
    // One lineup: roster entry N stands on the game controller's lineup place N.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_GE(gc.menuSlotPositions.size(), static_cast<size_t>(n));
        EXPECT_EQ(gc.partySlot(n)->transform.position(), gc.menuSlotPositions[static_cast<size_t>(n - 1)]->transform.position()) << n;
    }
    m.director().camTarget = gc.party1;
    m.Touch(1500, 1400);  // to the left: the next hero
    EXPECT_EQ(m.director().camTarget.get(), gc.party2.get());
    m.Touch(1500, 1499.5f);  // however small the difference
    EXPECT_EQ(m.director().camTarget.get(), gc.party3.get());
    m.Touch(1500, 1500);  // ending where it began: nothing
    EXPECT_EQ(m.director().camTarget.get(), gc.party3.get());
    m.Touch(1400, 1500);  // to the right: the previous one
    EXPECT_EQ(m.director().camTarget.get(), gc.party2.get());
    // With the character menu open the swipe is not the menu's: the camera stays on the hero
    // the menu selected.
    m.Click("Canvas/Buttons/CharacterMenuButton");
    GameObject* selected = m.director().camTarget.get();
    EXPECT_EQ(selected, gc.party1.get()) << "opening the menu selects roster entry 1";
    m.Touch(1500, 1400);
    EXPECT_EQ(m.director().camTarget.get(), selected);
}

TEST(MainMenu, TheSwipeAreaGoesToTheNextAndPreviousHeroNotOnlyEntriesTwoAndOne) {
    MainMenuWorld m(0, 3);
    auto scope = m.Enter();
    GameController& gc = *GameController::gameController;
    GameObject* cam = m.w->CreateObject("FollowCamera");
    auto* follow = cam->AddComponent<MainMenuCamera>();
    auto* swipe = m.w->CreateObject("SwipeArea")->AddComponent<MainMenuSwipe>();
    swipe->camera = cam;
    m.w.Frames(1);
    ASSERT_EQ(follow->camTarget.get(), gc.party1.get());
    auto drag = [&](float from, float to) {
        PointerEventData e;
        e.position = {from, 300};
        swipe->OnBeginDrag(e);
        e.position = {to, 300};
        swipe->OnEndDrag(e);
    };
    const GameObject* expected[] = {gc.party2.get(), gc.party3.get(), gc.party1.get()};
    for (const GameObject* hero : expected) {
        drag(800, 700);
        EXPECT_EQ(follow->camTarget.get(), hero);
    }
    drag(700, 800);
    EXPECT_EQ(follow->camTarget.get(), gc.party3.get());
    drag(700, 700);
    EXPECT_EQ(follow->camTarget.get(), gc.party3.get());
}

TEST(MainMenu, TheCharacterMenuOpensWithItsTabsAndClosesBackToTheLineup) {
    MainMenuWorld m;
    auto scope = m.Enter();
    // One canvas: the tabs are the character menu's own.
    EXPECT_EQ(m.Find("CharacterMenuTabs"), nullptr);
    EXPECT_EQ(m.w->FindWithTag("FirstTab"), m.Find("CharacterMenu/Body/Tabs/InventoryTab"));
    EXPECT_FALSE(m.CanvasOn("CharacterMenu"));
    m.Click("Canvas/Buttons/CharacterMenuButton");
    EXPECT_TRUE(m.CanvasOn("CharacterMenu"));
    EXPECT_FALSE(m.CanvasOn("Canvas"));
    EXPECT_EQ(m.director().cameraMode, CameraModes::CharMenu);
    auto shown = [&](const char* page) { return m.Find(std::string("CharacterMenu/Body/Pages/") + page)->activeSelf(); };
    // Before a tab is pressed the inventory shows.
    EXPECT_TRUE(shown("InventoryPage"));
    EXPECT_FALSE(shown("SpellPage") || shown("StatsPage") || shown("FormationPage"));
    struct Case {
        const char* tab;
        const char* page;
    } cases[] = {{"SpellsTab", "SpellPage"}, {"StatsTab", "StatsPage"}, {"FormationTab", "FormationPage"}, {"InventoryTab", "InventoryPage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        m.Click(std::string("CharacterMenu/Body/Tabs/") + c.tab);
        m.w.Frames(1);
        for (const char* page : {"InventoryPage", "SpellPage", "StatsPage", "FormationPage"})
            EXPECT_EQ(shown(page), page == std::string(c.page)) << page;
        int active = 0;
        for (MenuTab* tab : m.w->FindObjectsOfType<MenuTab>()) active += tab->active ? 1 : 0;
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(m.Find(std::string("CharacterMenu/Body/Tabs/") + c.tab)->GetComponent<MenuTab>()->active);
    }
    m.Click("CharacterMenu/Body/Header/SaveButton");
    EXPECT_FALSE(m.CanvasOn("CharacterMenu"));
    EXPECT_TRUE(m.CanvasOn("Canvas"));
    EXPECT_EQ(m.director().cameraMode, CameraModes::Lineup);
}

TEST(MainMenu, LineupHeroesTurnUnderTheDragAndKeepTheirPlace) {
    MainMenuWorld m(0, 2);
    auto scope = m.Enter();
    GameController& gc = *GameController::gameController;
    GameObject* hero = gc.party2.get();
    ASSERT_NE(hero->GetComponent<SpinWithMouse>(), nullptr);
    ASSERT_NE(hero->GetComponent<WanderAroundMenu>(), nullptr);
    const Vector3 place = hero->transform.position();
    const Vector3 facing = hero->transform.forward();
    const float startYaw = hero->GetComponent<WanderAroundMenu>()->startYaw;
    // Turned a quarter away, it turns back at 200 degrees a second and faces the way it did.
    hero->transform.SetRotation(Quaternion::Euler(0, startYaw + 90, 0));
    m.w.Frames(15);
    EXPECT_NEAR(Vector3::Dot(hero->transform.forward(), facing), std::sin(50.0f * 3.14159265f / 180.0f), 0.02f);
    m.w.Frames(30);
    EXPECT_GT(Vector3::Dot(hero->transform.forward(), facing), 0.999f);
    // Pushed aside, it is back at its place and stands there, for good.
    hero->transform.SetPosition(place + Vector3{3, 0, 0});
    m.w.Frames(600);
    EXPECT_LT(Vector3::Distance(hero->transform.position(), place), 0.11f);
    EXPECT_TRUE(hero->GetComponent<WanderAroundMenu>()->standing);
    // A hero hired while the menu is up joins the lineup dressed the same.
    PartyManager::pm->AddFreeUnit("Mage");
    m.w.Frames(1);
    ASSERT_TRUE(gc.party3);
    EXPECT_NE(gc.party3->GetComponent<SpinWithMouse>(), nullptr);
    // Outside the main menu the component removes itself.
    m.w->LoadSceneNow(scenes::kWorldMap);
    GameObject* elsewhere = m.w->CreateObject("Hero");
    elsewhere->AddComponent<WanderAroundMenu>();
    m.w.Frames(1);
    EXPECT_EQ(elsewhere->GetComponent<WanderAroundMenu>(), nullptr);
}

TEST(MainMenu, AHeroSentWanderingWalksToItsPointStandsThereAndPicksTheNext) {
    MainMenuWorld m(0, 2);
    auto scope = m.Enter();
    GameObject* hero = GameController::gameController->party2.get();
    auto* wander = hero->GetComponent<WanderAroundMenu>();
    ASSERT_NE(wander, nullptr);
    const Vector3 place = wander->startPosition;
    EXPECT_FALSE(wander->wandering()) << "a lineup hero keeps to its place";
    m.w.Frames(60);
    EXPECT_EQ(hero->transform.position(), place);

    wander->Wander();
    const Vector3 point = wander->target;
    ASSERT_TRUE(wander->wandering());
    EXPECT_LE(std::abs(point.x - place.x), WanderAroundMenu::kWanderReach);
    EXPECT_LE(std::abs(point.z - place.z), WanderAroundMenu::kWanderReach);
    EXPECT_EQ(point.y, 0.0f);
    // One second of walking covers one unit along its facing, turning on the way.
    float walked = 0;
    for (int f = 0; f < 60; ++f) {
        const Vector3 before = hero->transform.position();
        m.w.Frames(1);
        walked += Vector3::Distance(before, hero->transform.position());
    }
    EXPECT_NEAR(walked, 1.0f, 0.01f);
    Animator* animator = hero->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Moving"));
    // It gets there (within a unit) and stands.
    ASSERT_TRUE(m.w.FramesUntil([&] { return wander->standing; }, 60 * 120));
    Vector3 off = point - hero->transform.position();
    off.y = 0;
    EXPECT_LE(off.magnitude(), WanderAroundMenu::kAtPoint);
    m.w.Frames(1);
    EXPECT_FALSE(animator->GetBool("Moving"));
    // More than four seconds later it is off to the next point.
    m.w.Frames(60 * 4 - 30);
    EXPECT_EQ(wander->target, point);
    m.w.Frames(60);
    EXPECT_FALSE(wander->target == point);
    EXPECT_FALSE(wander->standing);
}

TEST(MainMenu, TheOnlineButtonRunsTheConnectChecksOrTriesTheRoomService) {
    // Playing offline is no refusal of its own: the connection is tried and fails as any does.
    struct Case {
        const char* what;
        bool offline;
        bool unreachable;
        bool wrongVersion;
        int32_t cleared;
        const char* message;  // the message box's text, or none
        const char* status;   // the status line's text, or none
    } cases[] = {
        {"offline play", true, false, false, 9, nullptr, "Unable to Connect "},
        {"no network", false, true, false, 9, nullptr, "Unable to Connect "},
        {"an old version", false, false, true, 9, "Please update game to play online.", nullptr},
        {"four stages", false, false, false, 4, nullptr, nullptr},
        {"no room service", false, false, false, 5, nullptr, "Unable to Connect "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenuWorld m(c.cleared);
        auto scope = m.Enter();
        GameController& gc = *GameController::gameController;
        gc.offlineMode = c.offline;
        gc.wrongGameVersion = c.wrongVersion;
        GameController::username = "Tester";
        if (c.unreachable) m.w->services().reachabilityOverride = NetworkReachability::NotReachable;
        code_box::Reveal(m.w, "SwitchWireDuelsR52");
        m.Click("Canvas/OnlineButton");
        GameObject* box = nullptr;
        for (auto& o : m.w->objects())
            if (o->name == "SimpleMessage(Clone)" && !o->destroyPending()) box = o.get();
        if (c.message) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetComponentInChildren<Text>(true)->text, c.message);
        } else {
            EXPECT_EQ(box, nullptr);
        }
        GameObject* status = m.Find("Canvas/NetStatus");
        EXPECT_EQ(status->activeSelf(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(status->GetComponent<Text>()->text, c.status);
        }
    }
}

// The texts of the message boxes on screen.
std::vector<std::string> MessagesOnScreen(World& w) {
    std::vector<std::string> out;
    for (auto& o : w.objects())
        if (o->name == "SimpleMessage(Clone)" && !o->destroyPending() && o->activeInHierarchy())
            out.push_back(o->GetComponentInChildren<Text>(true)->text);
    return out;
}

// The formations of a player whose first roster entry (the free Knight) stands in both.
void KnightInBothFormations() {
    GameController* gc = GameController::gameController.get();
    const int32_t knight = PartyManager::pm->entry(1).unitID;
    gc->formation5Man = {knight, 0, 0, 0, 0};
    gc->formation10Man = {0, 0, 0, 0, 0, 0, 0, 0, 0, knight};
}

TEST(MainMenu, ARoomServiceThatCannotBeReachedSaysUnableToConnect) {
    // A loopback port nothing listens on.
    int port = 0;
    {
        RoomdProcess gone;
        port = gone.Port();
    }
    ASSERT_GT(port, 0);
    MainMenuWorld m(5);
    auto scope = m.Enter();
    SocketRoomOptions options;
    options.port = port;
    m.w->services().SetRoom(MakeSocketRoomClient(*m.w, options));
    GameController::username = "Tester";
    code_box::Reveal(m.w, "SwitchWireDuelsR52");
    m.Click("Canvas/OnlineButton");
    GameObject* status = m.Find("Canvas/NetStatus");
    for (int i = 0; i < 10 && status->GetComponent<Text>()->text != "Unable to Connect "; ++i) {
        m.w->services().room().Settle();
        m.w.Frames(1);
    }
    ASSERT_TRUE(status->activeSelf());
    EXPECT_EQ(status->GetComponent<Text>()->text, "Unable to Connect ");
    EXPECT_FALSE(m.w->services().room().connected());
}

TEST(MainMenu, TheWorldMapAndTheSideModesAreReachedFromTheMenu) {
    // The world map and the explore mode load at once; each arena button opens its arena's
    // levels, and a level control starts that arena at its level.
    struct Case {
        const char* button;
        const char* levels;  // the menu the button opens, or nullptr when it loads a scene
        int32_t level;
        int scene;
    } cases[] = {{"WorldMapButton", nullptr, 0, scenes::kWorldMap},
                 {"ArenaButton", "ArenaCanvas", 3, scenes::kFiveHeroArena},
                 {"RaidArenaButton", "RaidArenaCanvas", 7, scenes::kTenHeroArena},
                 {"ExploreButton", nullptr, 0, scenes::kExploreMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainMenuWorld m(20);
        auto scope = m.Enter();
        KnightInBothFormations();
        if (std::string(c.button) == "ExploreButton") code_box::Reveal(m.w, "RoamingWays");
        m.Click(std::string("Canvas/Buttons/") + c.button);
        if (c.levels) {
            EXPECT_EQ(m.w->activeSceneIndex(), 1) << "a level is chosen first";
            EXPECT_TRUE(m.CanvasOn(c.levels));
            EXPECT_FALSE(m.CanvasOn("Canvas"));
            m.Click(std::string(c.levels) + "/Levels/Level" + std::to_string(c.level));
            EXPECT_EQ(GameController::gameController->pvpLevel, c.level);
        }
        m.w.Frames(2);
        EXPECT_EQ(m.w->activeSceneIndex(), c.scene);
    }
}

TEST(MainMenu, TheArenaLevelsReachTenBeyondTheHighestCleared) {
    struct Case {
        int32_t cleared;
        int32_t lastShown;
    } cases[] = {{0, 10}, {4, 14}, {31, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        GameWorld w;
        World::Scope scope(*w);
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        PartyManager::pm->levelsCleared = 20;
        PartyManager::pm->arenaLevelsCleared = c.cleared;
        AsReturningPlayer();
        w->LoadSceneNow(1);
        w.Frames(2);
        for (const char* menu : {"ArenaCanvas", "RaidArenaCanvas"}) {
            ASSERT_TRUE(ui::ClickPath(*w, std::string("Canvas/Buttons/") + (menu[0] == 'A' ? "ArenaButton" : "RaidArenaButton")));
            w.Frames(1);
            for (int32_t level = 1; level <= 40; ++level)
                EXPECT_EQ(w->Find(std::string(menu) + "/Levels/Level" + std::to_string(level))->activeInHierarchy(),
                          level <= c.lastShown)
                    << menu << " level " << level;
            ASSERT_TRUE(ui::ClickPath(*w, std::string(menu) + "/CloseButton"));
            w.Frames(1);
        }
    }
}

// The arenas open with the campaign: the five-hero arena after 1-10, the ten-hero one after
// 2-10. A locked button is grey, says when it opens and opens nothing.
TEST(MainMenu, TheArenasStayLockedUntilTheirStageIsCleared) {
    struct Case {
        int32_t cleared;
        const char* arena;  // the message, or nullptr when the arena's levels open
        const char* raid;
    } cases[] = {{0, "Unlocks after clearing stage 1-10", "Unlocks after clearing stage 2-10"},
                 {9, "Unlocks after clearing stage 1-10", "Unlocks after clearing stage 2-10"},
                 {10, nullptr, "Unlocks after clearing stage 2-10"},
                 {20, nullptr, nullptr}};
    for (const Case& c : cases) {
        for (auto [button, levels, message] : {std::tuple{"ArenaButton", "ArenaCanvas", c.arena},
                                               std::tuple{"RaidArenaButton", "RaidArenaCanvas", c.raid}}) {
            SCOPED_TRACE(std::to_string(c.cleared) + " " + button);
            MainMenuWorld m(c.cleared);
            auto scope = m.Enter();
            KnightInBothFormations();
            const std::string path = std::string("Canvas/Buttons/") + button;
            m.Click(path);
            EXPECT_EQ(m.CanvasOn(levels), message == nullptr);
            const Color tint = m.Find(path)->GetComponent<Image>()->color;
            if (message) {
                EXPECT_EQ(MessagesOnScreen(*m.w), std::vector<std::string>{message});
                EXPECT_EQ(tint, (Color{0.5f, 0.5f, 0.5f, 1}));
            } else {
                EXPECT_TRUE(MessagesOnScreen(*m.w).empty());
            }
            m.w.Frames(2);
            EXPECT_EQ(m.w->activeSceneIndex(), 1);
        }
    }
}

// A player with the arenas open but no formation for one is told so and stays in the menu,
// rather than sit in an arena with nobody to fight it.
TEST(MainMenu, AnArenaLevelWithoutItsFormationIsRefused) {
    struct Case {
        const char* button;
        const char* level;
        bool tenHeroes;
        const char* message;
    } cases[] = {{"ArenaButton", "ArenaCanvas/Levels/Level1", false, "No party formation set"},
                 {"RaidArenaButton", "RaidArenaCanvas/Levels/Level1", true, "No 10 man formation set"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainMenuWorld m(20);
        auto scope = m.Enter();
        KnightInBothFormations();
        GameController* gc = GameController::gameController.get();
        (c.tenHeroes ? gc->formation10Man : gc->formation5Man).assign(c.tenHeroes ? 10 : 5, 0);
        m.Click(std::string("Canvas/Buttons/") + c.button);
        m.Click(c.level);
        m.w.Frames(2);
        EXPECT_EQ(m.w->activeSceneIndex(), 1);
        EXPECT_EQ(MessagesOnScreen(*m.w), std::vector<std::string>{c.message});
    }
}

struct HelpScreen : ::testing::Test {
    LoopbackHttpServer web;
    MainMenuWorld m;
    void SetUp() override {
        auto scope = m.Enter();
        m.w->services().settings.changelogUrl = web.url("/changelog.txt");
        m.Click("Canvas/Buttons/HelpButton");
    }
    bool ListShown(const char* name) { return m.Find(std::string("HelpCanvas/View/") + name)->activeSelf(); }
    std::string Notes() { return m.Find("HelpCanvas/View/DevNotes/Notes")->GetComponent<Text>()->text; }
};

TEST_F(HelpScreen, CategoriesShowOneListAtATime) {
    auto scope = m.Enter();
    EXPECT_TRUE(m.CanvasOn("HelpCanvas"));
    EXPECT_FALSE(m.CanvasOn("Canvas"));
    EXPECT_TRUE(ListShown("DevNotes"));
    EXPECT_FALSE(ListShown("General"));
    m.Click("HelpCanvas/Categories/GeneralButton");
    EXPECT_TRUE(ListShown("General"));
    EXPECT_FALSE(ListShown("DevNotes"));
    m.Click("HelpCanvas/Categories/GeneralButton");  // the open one again: it stays open
    EXPECT_TRUE(ListShown("General"));
    m.Click("HelpCanvas/CloseButton");
    EXPECT_FALSE(m.CanvasOn("HelpCanvas"));
    EXPECT_TRUE(m.CanvasOn("Canvas"));
}

TEST_F(HelpScreen, TheChangelogIsShownAsPlainTextAndAFailedFetchAsUnavailable) {
    auto scope = m.Enter();
    const std::string notes = "<color=red>0.1.0</color>\n<b>New</b>: the main menu";
    web.serve("/changelog.txt", notes);
    m.Click("HelpCanvas/Categories/DevNoteButton");
    m.w.Frames(20);
    EXPECT_EQ(Notes(), notes);
    EXPECT_FALSE(m.Find("HelpCanvas/View/DevNotes/Notes")->GetComponent<Text>()->richText);
    web.serve("/changelog.txt", "<html>Not Found</html>", 404);
    m.Click("HelpCanvas/Categories/DevNoteButton");
    m.w.Frames(20);
    EXPECT_EQ(Notes(), "unavailable");
}

}  // namespace

namespace {
// A tap where a finger would tap the control: at its centre, or at the middle of its left end
// (the part of a menu button that sticks out beside a page).
void TapAt(MainMenuWorld& m, const std::string& path, bool leftEnd = false) {
    const Rect r = ComputeRect(m.Find(path));
    const Vector2 at = leftEnd ? Vector2{r.x + 30, r.center().y} : r.center();
    ui::ClickAt(*m.w, at);
    m.w.Frames(2);
}
}  // namespace

// Twice to the map and back: the Inventory button still opens the bag of the menu shown now,
// and an open bag or shop takes the taps meant for the menu's buttons that stick out beside it.
TEST(MainMenu, TheInventoryOpensAfterEveryReturnAndAnOpenPageTakesTheTapsAroundIt) {
    MainMenuWorld m;
    auto scope = m.Enter();
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        TapAt(m, "Canvas/Buttons/WorldMapButton");
        ASSERT_EQ(m.w->activeSceneIndex(), scenes::kWorldMap);
        TapAt(m, "Canvas/BackButton");
        ASSERT_EQ(m.w->activeSceneIndex(), scenes::kMainMenu);
    }
    for (const char* page : {"InventoryCanvas", "ShopCanvas"}) {
        SCOPED_TRACE(page);
        TapAt(m, page == std::string("ShopCanvas") ? "Canvas/Buttons/ShopButton" : "Canvas/Buttons/InventoryButton", true);
        ASSERT_TRUE(m.CanvasOn(page)) << "the page opens";
        for (const char* under : {"Canvas/Buttons/HelpButton", "Canvas/AchievementsButton", "Canvas/Buttons/WorldMapButton"}) {
            SCOPED_TRACE(under);
            TapAt(m, under, true);
            EXPECT_EQ(m.w->activeSceneIndex(), scenes::kMainMenu);
            EXPECT_FALSE(m.CanvasOn("HelpCanvas"));
            EXPECT_TRUE(m.CanvasOn(page));
        }
        m.Find(page)->GetComponent<Canvas>()->SetEnabled(false);
        m.w.Frames(1);
    }
}

TEST(MainMenu, ARelaunchOpensOnTheFirstHeroInTheMiddleWithNoneBehindTheButtons) {
    // A returning player's menu: the camera starts where the line-up's view of roster entry 1
    // is, rather than gliding there for seconds past the other heroes.
    MainMenuWorld m(0, 4);
    auto scope = m.Enter();
    GameController& gc = *GameController::gameController;
    Camera* camera = Camera::Main(*m.w);
    ASSERT_NE(camera, nullptr);
    const Vector2 size = Camera::ScreenSize();
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        Vector2 at;
        ASSERT_TRUE(camera->WorldToScreenPoint(gc.party1->transform.position() + Vector3::up(), at));
        EXPECT_NEAR(at.x / size.x, 0.5f, 0.05f) << "roster entry 1 stands in the middle";
        // The button column takes the left quarter of the screen.
        for (int n = 2; n <= 4; ++n) {
            Vector2 other;
            if (camera->WorldToScreenPoint(gc.partySlot(n)->transform.position() + Vector3::up(), other) &&
                other.x > 0 && other.x < size.x) {
                EXPECT_GT(other.x / size.x, 0.26f) << "roster entry " << n << " behind the buttons";
            }
        }
        m.w.Frames(1);
    }
}
