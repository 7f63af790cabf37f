// The player's program. Headless runs the same game with the null renderer.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/engine/Content.hpp"
#include "platform/engine/Snapshot.hpp"
#include "platform/engine/World.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "partybattle";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "partybattle";
    return std::filesystem::current_path() / "partybattle-data";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Party Battle"};
    bool headless = false, printState = false;
    int frames = -1, scene = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir, contentDir = PB_CONTENT_DIR;
    app.add_flag("--headless", headless, "Run without a window (null renderer)");
    app.add_option("--frames", frames, "Run this many fixed frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option_function<uint64_t>("--seed", [&](uint64_t s) { seed = s; seedGiven = true; }, "Random seed");
    app.add_option("--data-dir", dataDir, "Folder for saves and settings");
    app.add_option("--scene", scene, "Start at this build index (developer shortcut)")->check(CLI::NonNegativeNumber);
    app.add_flag("--print-state", printState, "On exit, print a JSON snapshot of the world");
    app.add_option("--content-dir", contentDir, "Folder of the game's content");
    CLI11_PARSE(app, argc, argv);

    std::shared_ptr<const Content> content;
    try {
        content = Content::LoadDirectory(contentDir);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    WorldOptions options;
    options.content = content;
    options.seed = seedGiven ? seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::cerr << "cannot create the data folder " << options.dataDir << ": " << ec.message() << "\n";
        return 2;
    }

    if (!headless) std::cerr << "The window is not built yet; running headless.\n";

    World world(options);
    try {
        world.LoadSceneNow(scene >= 0 ? scene : 0);
    } catch (const SceneLoadError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    constexpr float kStep = 1.0f / 60.0f;
    if (frames >= 0) {
        for (int i = 0; i < frames && !g_stop; ++i) world.Step(kStep);
    } else {
        // Real time: logic at a fixed 60 Hz.
        auto next = std::chrono::steady_clock::now();
        while (!g_stop) {
            world.Step(kStep);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    if (printState) std::cout << WorldSnapshot(world).dump(2) << std::endl;
    return 0;
}
