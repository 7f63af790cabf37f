#pragma once
// A world on the real content, with its own data folder and no way out to the internet:
// every address points at a closed loopback port unless a test serves something there.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/CloudClient.hpp"
#include "platform/services/HttpGet.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/WallClock.hpp"

inline std::shared_ptr<const Content> RealContent() {
    static std::shared_ptr<const Content> content = Content::LoadDirectory(BuiltInContentDir());
    return content;
}

inline std::filesystem::path FreshTestDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(::testing::TempDir()) / ("pb-" + name + "-" + std::to_string(::getpid()) + "-" +
                                                              std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace test_support {

// A world on the content with the seed; with a data folder it keeps its files there (none is
// written without one), with a hub it is a peer of the in-process room service.
inline std::unique_ptr<World> MakeWorld(std::shared_ptr<const Content> content, uint64_t seed,
                                        std::filesystem::path dataDir = {}, InProcessRoomHub* hub = nullptr) {
    WorldOptions o;
    o.content = std::move(content);
    o.seed = seed;
    o.dataDir = std::move(dataDir);
    auto world = std::make_unique<World>(o);
    if (hub) world->services().SetRoom(hub->CreateClient(*world));
    return world;
}

}  // namespace test_support

// Every address the game calls at home points at a closed loopback port, and a request gives up
// after two seconds.
inline void UseClosedPorts(Services& s) {
    s.settings.probeUrl = "http://127.0.0.1:9/probe";
    s.settings.versionUrl = "http://127.0.0.1:9/version.txt";
    s.settings.storeUrl = "http://127.0.0.1:9/store";
    s.settings.changelogUrl = "http://127.0.0.1:9/changelog.txt";
    s.settings.httpConnectTimeoutSeconds = 2;
    s.settings.httpTotalTimeoutSeconds = 2;
}

// A fresh data folder for a run of the game program, whose settings point every address it calls
// at home at a closed loopback port, so the run never reaches out.
inline std::filesystem::path LoopbackDataDir() {
    auto dir = FreshTestDir();
    std::ofstream(dir / "settings.json") << nlohmann::json{{"probeUrl", "http://127.0.0.1:9/probe"},
                                                            {"versionUrl", "http://127.0.0.1:9/version.txt"},
                                                            {"storeUrl", "http://127.0.0.1:9/store"},
                                                            {"changelogUrl", "http://127.0.0.1:9/changelog.txt"},
                                                            {"cloudUrl", "http://127.0.0.1:9"}}
                                                .dump();
    return dir;
}

struct GameWorld {
    std::filesystem::path dataDir = FreshTestDir();
    std::unique_ptr<World> world;
    // The world's wall clock: 2026-01-01 12:00 UTC, in a UTC time zone, until a test moves it.
    SettableWallClock* wallClock = nullptr;

    explicit GameWorld(uint64_t seed = 1, std::shared_ptr<const Content> content = RealContent()) {
        Init(seed, std::move(content));
    }
    // A later run of the game on a data folder the test keeps.
    explicit GameWorld(std::filesystem::path dir) : dataDir(std::move(dir)), ownsDir_(false) { Init(1, RealContent()); }
    void Init(uint64_t seed, std::shared_ptr<const Content> content) {
        world = test_support::MakeWorld(std::move(content), seed, dataDir);
        Services& s = world->services();
        UseClosedPorts(s);
        s.reachabilityOverride = NetworkReachability::ViaLocalAreaNetwork;
        auto clock = std::make_unique<SettableWallClock>();
        clock->now = WallClock::TimePoint(std::chrono::seconds(1767268800));
        wallClock = clock.get();
        s.SetWallClock(std::move(clock));
        s.cloudOptions = CloudService::CheapHashing();
    }
    ~GameWorld() {
        world.reset();
        std::error_code ec;
        if (ownsDir_) std::filesystem::remove_all(dataDir, ec);
    }
    World& operator*() { return *world; }
    World* operator->() { return world.get(); }

    // Fixed frames; with settle, each frame first lets the network's requests finish.
    void Frames(int n, bool settle = true) {
        for (int i = 0; i < n; ++i) {
            if (settle) {
                HttpGet::WaitForAllDone(std::chrono::seconds(5));
                CloudCall::WaitForAllDone(std::chrono::seconds(10));
            }
            world->Step(1.0f / 60.0f);
        }
    }
    // Steps until the condition holds; false after maxFrames.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600, bool settle = true) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1, settle);
        }
        return done();
    }

private:
    bool ownsDir_ = true;
};
