#pragma once
// A run of the game on the real content and a data folder of its own (a second run on the same
// folder is a restart), offline, with a settable calendar clock, standing at the title screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/Shop.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace items_test {
using namespace std::chrono;

// One run of the game on a data folder; a second run on the same folder is a restart.
struct GameRun {
    std::filesystem::path dir;
    std::unique_ptr<World> world;
    SettableWallClock* clock = nullptr;

    explicit GameRun(std::filesystem::path d, uint64_t seed = 3) : dir(std::move(d)) {
        world = test_support::MakeWorld(RealContent(), seed, dir);
        Services& s = world->services();
        UseClosedPorts(s);
        s.reachabilityOverride = NetworkReachability::NotReachable;
        auto c = std::make_unique<SettableWallClock>();
        c->now = sys_days{year{2026} / 6 / 1} + hours{12};
        clock = c.get();
        s.SetWallClock(std::move(c));
        stage_run::EnterTitle(*world, [this] { Frame(); });
        if (GameController* gc = GameController::gameController.get()) gc->offlineMode = true;
        // A player past the tutorial: the shop opens on its item tab.
        if (TutorialManager* tm = TutorialManager::tm.get()) tm->tutorialStage = 42;
    }
    void Frame() { world->Step(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Menu() {
        world->LoadSceneNow(scenes::kMainMenu);
        Frames(3);
    }
    Inventory& Bag() { return *world->FindWithTag("Inventory")->GetComponent<Inventory>(); }
    Shop& TheShop() { return *world->FindWithTag("Shop")->GetComponent<Shop>(); }
    PartyManager& Pm() { return *PartyManager::pm.get(); }
    Equipment* BagItem(size_t k) {
        std::vector<GameObject*> items = Bag().GetInventoryItems();
        return k < items.size() ? items[k]->GetComponent<Equipment>() : nullptr;
    }
    // A drag from one object onto another, as the pointer does it.
    void Drag(GameObject* from, GameObject* to) {
        ui::PointerSystem pointer(*world);
        pointer.feedInput = false;
        const Vector2 a = ComputeRect(from).center(), b = ComputeRect(to).center();
        pointer.PointerDown(a);
        pointer.PointerMove({a.x + 30, a.y + 30});
        pointer.PointerMove(b);
        pointer.PointerUp(b);
    }
    void OpenInventory() {
        EXPECT_TRUE(ui::ClickPath(*world, "Canvas/Buttons/InventoryButton"));
        Frames(1);
    }
    void OpenShop() {
        EXPECT_TRUE(ui::ClickPath(*world, "Canvas/Buttons/ShopButton"));
        Frames(1);
    }
};

// A test with a data folder of its own for the runs of the game it starts, removed after it; a
// derived fixture's members (a running game) are gone before the folder is.
class WithDataDir : public ::testing::Test {
protected:
    std::filesystem::path dir = FreshTestDir();
    ~WithDataDir() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace items_test
