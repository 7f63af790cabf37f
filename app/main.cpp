// The player's program. Headless runs the same game with the null renderer.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/engine/Application.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "core/GameController.hpp"
#include "modes/explore/DungeonTool.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/ContentReference.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/engine/Snapshot.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/CloudClient.hpp"
#include "platform/services/HttpGet.hpp"
#include "platform/services/GameRoom.hpp"
#include "platform/services/Services.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/WorldCanvas.hpp"
#include <fstream>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::string PathOf(const GameObject* g) {
    std::string p = g->name;
    for (const GameObject* a = g->parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

nlohmann::json Entry(const GameObject* g, const Rect& r, SdlRenderer& window) {
    float x0, y0, x1, y1;
    window.ReferenceToPixels(r.x, r.y + r.height, x0, y0);
    window.ReferenceToPixels(r.x + r.width, r.y, x1, y1);
    nlohmann::json e{{"path", PathOf(g)}, {"rect", {r.x, r.y, r.width, r.height}}, {"pixels", {x0, y0, x1, y1}}};
    if (auto* img = g->GetComponent<Image>()) e["color"] = {img->color.r, img->color.g, img->color.b, img->color.a};
    if (auto* text = g->GetComponent<Text>()) e["text"] = text->text;
    return e;
}

// Where everything was drawn in the last frame: the screen widgets in draw order and the images
// of the world canvases, in reference units and in window pixels (left, top, right, bottom).
nlohmann::json DrawnLayout(World& world, SdlRenderer& window) {
    nlohmann::json out{{"window", {window.width(), window.height()}}, {"screen", nlohmann::json::array()},
                       {"world", nlohmann::json::array()}};
    for (GameObject* g : ui::ScreenObjectsInDrawOrder(world))
        if ((g->GetComponent<Image>() || g->GetComponent<Text>()) && ui::GroupAlpha(g) > 0) out["screen"].push_back(Entry(g, ComputeRect(g), window));
    if (Camera* cam = Camera::Main(world))
        for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
            if (c->renderMode != RenderMode::WorldSpace || CanvasOf(c->gameObject()->parent())) continue;
            for (Image* img : c->gameObject()->GetComponentsInChildren<Image>()) {
                Rect r;
                if (img->enabled() && ui::WorldCanvasRectOnScreen(*cam, img->gameObject(), r))
                    out["world"].push_back(Entry(img->gameObject(), r, window));
            }
        }
    // Each model drawn, by object path, with the rect its solid covers.
    out["models"] = nlohmann::json::array();
    for (const DrawnModel& m : window.DrawnModels()) {
        float x0, y0, x1, y1;
        window.ReferenceToPixels(m.x0, m.y1, x0, y0);
        window.ReferenceToPixels(m.x1, m.y0, x1, y1);
        nlohmann::json e{{"path", PathOf(m.object)}, {"rect", {m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0}}, {"pixels", {x0, y0, x1, y1}}};
        // A unit without a figure of its own is drawn as the stand-in figure, part by part.
        if (!m.part.empty()) e["part"] = m.part;
        out["models"].push_back(e);
    }
    return out;
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "partybattle";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "partybattle";
    return std::filesystem::current_path() / "partybattle-data";
}

constexpr float kStep = 1.0f / 60.0f;

// What the command line asks for.
struct Launch {
    bool headless = false, printState = false;
    int frames = -1, scene = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir, contentDir = BuiltInContentDir(), screenshot, layout, scriptFile;
    int windowWidth = 1280, windowHeight = 720;
    std::string contentReference;
    bool checkContent = false;
    // The maintainer's dungeon tool: one generation of the explore scene's dungeon, as a scene file.
    bool generateDungeon = false;
    uint64_t dungeonSeed = 0;
    std::string dungeonFile;
    dungeontool::Options dungeon;
};

// Reads the command line; the exit code when the program ends here (its help, a bad value).
std::optional<int> ReadCommandLine(int argc, char** argv, Launch& launch) {
    CLI::App app{"Party Battle"};
    app.add_flag("--headless", launch.headless, "Run without a window (null renderer)");
    app.add_option("--frames", launch.frames, "Run this many fixed frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option_function<uint64_t>("--seed", [&](uint64_t s) { launch.seed = s; launch.seedGiven = true; }, "Random seed");
    app.add_option("--data-dir", launch.dataDir, "Folder for saves and settings");
    app.add_option("--scene", launch.scene, "Start at this build index (developer shortcut)")->check(CLI::NonNegativeNumber);
    app.add_flag("--print-state", launch.printState, "On exit, print a JSON snapshot of the world");
    app.add_option("--content-dir", launch.contentDir, "Folder of the game's content");
    app.add_option("--screenshot", launch.screenshot, "After the run, write the last frame to this PNG file");
    app.add_option("--layout", launch.layout, "With --screenshot: write where each widget and health bar was drawn (JSON)");
    app.add_option("--script", launch.scriptFile, "Replay the input steps of this file from the start, then exit");
    app.add_option("--window-width", launch.windowWidth, "Width of the window in pixels")->check(CLI::Range(320, 7680));
    app.add_option("--window-height", launch.windowHeight, "Height of the window in pixels")->check(CLI::Range(240, 4320));
    app.add_flag("--check-content", launch.checkContent,
                 "Build every scene and template of the content folder, list what does not resolve, then exit");
    app.add_option("--write-content-reference", launch.contentReference,
                   "Write the content reference (every component's fields) to this Markdown file, then exit");
    auto* generateDungeon = app.add_option("--generate-dungeon", launch.dungeonSeed,
                                           "Generate the explore mode's dungeon from this seed, then exit");
    app.add_option("--write", launch.dungeonFile, "With --generate-dungeon: the scene file to write")->needs(generateDungeon);
    app.add_option("--floors", launch.dungeon.floors, "With --generate-dungeon: stack this many floors with holes")
        ->check(CLI::Range(1, 8))
        ->needs(generateDungeon);
    app.add_flag("--tower", launch.dungeon.tower, "With --generate-dungeon: fill around the dungeon as a tower")
        ->needs(generateDungeon);
    app.add_flag("--walk-mouse", launch.dungeon.walkMouse, "With --generate-dungeon: send the debug walker along line 1")
        ->needs(generateDungeon);
    CLI11_PARSE(app, argc, argv);
    launch.generateDungeon = static_cast<bool>(*generateDungeon);
    return std::nullopt;
}

int WriteContentReference(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << ContentReference();
    if (!out.flush()) {
        std::cerr << "cannot write the content reference to " << file << "\n";
        return 2;
    }
    return 0;
}

// A script is read whole before anything starts, so a bad line costs no run.
bool ReadScript(const std::string& file, std::vector<ScriptStep>& script) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot read the script " << file << "\n";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!ParseScript(text, script, error)) {
        std::cerr << file << ": " << error << "\n";
        return false;
    }
    return true;
}

int GenerateDungeon(const std::shared_ptr<const Content>& content, Launch& launch) {
    launch.dungeon.seed = launch.dungeonSeed;
    const dungeontool::Result made = dungeontool::Generate(content, launch.dungeon);
    for (const std::string& line : made.log) std::cout << line << "\n";
    if (!made.error.empty()) {
        std::cerr << "no dungeon: " << made.error << "\n";
        return 2;
    }
    if (launch.dungeonFile.empty()) {
        std::cout << made.scene.dump(1) << "\n";
        return 0;
    }
    if (const std::string why = dungeontool::Write(made, launch.dungeonFile); !why.empty()) {
        std::cerr << why << "\n";
        return 2;
    }
    std::cout << made.tiles << " tiles written to " << launch.dungeonFile << "\n";
    return 0;
}

// The world's options; none when the data folder cannot be made.
std::optional<WorldOptions> OptionsFor(const Launch& launch, const std::shared_ptr<const Content>& content) {
    WorldOptions options;
    options.content = content;
    options.seed = launch.seedGiven ? launch.seed
                                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.dataDir = launch.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(launch.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::cerr << "cannot create the data folder " << options.dataDir << ": " << ec.message() << "\n";
        return std::nullopt;
    }
    return options;
}

// A normal launch opens with the intro crawl, which leads to the title screen; false (the
// reason told) when the first scene cannot be built.
bool OpenFirstScene(World& world, const Content& content, int scene) {
    try {
        world.LoadSceneNow(scene < 0 && content.FindScene("Intro") ? "Intro" : "TitleScreen");
        if (scene >= 0 && scene != world.activeSceneIndex()) {
            // The developer shortcut: the title screen's persistent managers first, without
            // the start-up check, then straight to the scene asked for.
            if (!content.HasScene(scene)) throw SceneLoadError("no scene with build index " + std::to_string(scene));
            world.Step(kStep);
            if (GameController* gc = GameController::gameController.get()) gc->StopAllRoutines();
            world.LoadSceneNow(scene);
        }
    } catch (const SceneLoadError& e) {
        std::cerr << e.what() << "\n";
        return false;
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return false;
    }
    return true;
}

// Where the game is shown: the window, an off-screen one for a headless screenshot, or nothing.
struct Screen {
    std::unique_ptr<Renderer> renderer = std::make_unique<NullRenderer>();
    SdlRenderer* window = nullptr;
    std::unique_ptr<SdlAudio> audio;
};

// Without a display there is nothing to play in: say so and stop (--headless runs without one).
bool OpenScreen(const Launch& launch, bool scriptShoots, const Content& content, Screen& screen) {
    if (!launch.headless || !launch.screenshot.empty() || scriptShoots) {
        auto sdl = std::make_unique<SdlRenderer>(launch.windowWidth, launch.windowHeight, launch.headless);
        if (!sdl->ok()) {
            std::string why = sdl->error();
            std::replace(why.begin(), why.end(), '\n', ' ');
            std::cerr << "No display for the game's window (" << why << "); use --headless to run without one.\n";
            return false;
        }
        screen.window = sdl.get();
        screen.renderer = std::move(sdl);
    }
    // Sound plays in the window only.
    if (screen.window && !launch.headless) {
        screen.audio = std::make_unique<SdlAudio>(content);
        if (!screen.audio->error().empty()) std::cerr << "Sound: " << screen.audio->error() << "\n";
    }
    return true;
}

// One fixed frame of the game and its sound. A start builds only the scenes it opens, so a
// content fault can first show when a later scene is built: the run stops there, naming the file
// and the path, before anything is saved.
class Frames {
public:
    Frames(World& world, SdlAudio* audio) : world_(world), audio_(audio) {}
    void Step() {
        if (!contentFault_.empty()) return;
        try {
            world_.Step(kStep);
        } catch (const ContentError& e) {
            contentFault_ = e.what();
            Application::Quit();
            return;
        }
        if (audio_) audio_->Update(world_);
    }
    // A run of counted frames (a script, --frames) goes as fast as it can: before each frame it
    // lets the network's requests and the cloud's calls finish, so the run sees the same answers
    // at the same frames every time. The played game never waits for them.
    void Settle() {
        HttpGet::WaitForAllDone(std::chrono::seconds(15));
        CloudCall::WaitForAllDone(std::chrono::seconds(15));
        world_.services().room().Settle(15);
    }
    const std::string& contentFault() const { return contentFault_; }

private:
    World& world_;
    SdlAudio* audio_;
    std::string contentFault_;
};

// The script's steps at their frames; false (the step named) when one cannot be done.
bool RunScript(World& world, Screen& screen, Frames& frames, const std::vector<ScriptStep>& script,
               const std::string& scriptFile) {
    Renderer& renderer = *screen.renderer;
    ScriptRunner runner(
        world,
        [&] {
            frames.Settle();
            renderer.PumpEvents(world);
            frames.Step();
            if (screen.window) renderer.Render(world);
        },
        [&](const std::string& file) {
            renderer.Render(world);
            return renderer.Screenshot(file);
        });
    const std::string failed = runner.Run(script);
    if (!failed.empty()) {
        std::cerr << scriptFile << ": " << failed << "\n";
        return false;
    }
    renderer.Render(world);
    return true;
}

void RunCountedFrames(World& world, Renderer& renderer, Frames& frames, int count) {
    for (int i = 0; i < count && !g_stop && !Application::quitRequested(); ++i) {
        if (!renderer.PumpEvents(world)) break;
        frames.Settle();
        frames.Step();
    }
    renderer.Render(world);
}

// Logic at a fixed 60 Hz with a capped catch-up; drawing in between.
void Play(World& world, Renderer& renderer, Frames& frames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto began = last;
    DrawPacer pacer;
    double lag = 0;
    // The game itself may end the program (the erase of the saved data does).
    while (!g_stop && !Application::quitRequested() && renderer.PumpEvents(world)) {
        auto now = Clock::now();
        lag = std::min(lag + std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        while (lag >= kStep && !Application::quitRequested()) {
            frames.Step();
            lag -= kStep;
        }
        // Drawing keeps to the frame rate the game asked for (the intro sets 30).
        if (pacer.Due(std::chrono::duration<double>(now - began).count())) renderer.Render(world);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// What the run was asked to leave behind: the last frame, where it drew everything, the world.
int WriteResults(World& world, const Launch& launch, Screen& screen) {
    if (!launch.screenshot.empty() && !screen.renderer->Screenshot(launch.screenshot)) {
        std::cerr << "Could not write the screenshot " << launch.screenshot << "\n";
        return 3;
    }
    if (!launch.layout.empty() && screen.window) {
        std::ofstream f(launch.layout);
        f << JsonTextForOutput(DrawnLayout(world, *screen.window), 1);
        if (!f) {
            std::cerr << "Could not write the layout " << launch.layout << "\n";
            return 3;
        }
    }
    if (launch.printState) std::cout << JsonTextForOutput(WorldSnapshot(world), 2) << std::endl;
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Launch launch;
    if (const std::optional<int> end = ReadCommandLine(argc, argv, launch)) return *end;
    if (!launch.contentReference.empty()) return WriteContentReference(launch.contentReference);
    std::vector<ScriptStep> script;
    if (!launch.scriptFile.empty() && !ReadScript(launch.scriptFile, script)) return 2;
    const bool scriptShoots =
        std::any_of(script.begin(), script.end(), [](const ScriptStep& step) { return step.verb == "screenshot"; });

    // A start reads every file's name and build index and refuses a file broken there, but parses
    // and builds only the scenes and templates it opens: doing all of them is what
    // --check-content and the tests do.
    std::shared_ptr<const Content> content;
    try {
        content = Content::LoadDirectory(launch.contentDir, launch.checkContent);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    if (launch.checkContent) {
        std::cout << "content in " << launch.contentDir << ": every scene and template builds\n";
        return 0;
    }
    // The content lives until the process ends: tearing the parsed trees down again costs as
    // much as a third of a start, for memory the system takes back anyway.
    static const auto* keepContent = new std::shared_ptr<const Content>(content);
    (void)keepContent;
    if (launch.generateDungeon) return GenerateDungeon(content, launch);

    const std::optional<WorldOptions> options = OptionsFor(launch, content);
    if (!options) return 2;
    World world(*options);
    world.services().launchBrowser = true;
    // roomd at the settings' roomUrl, or the room service this machine's first game hosts.
    world.services().SetRoom(MakeGameRoomClient(world));
    if (!OpenFirstScene(world, *content, launch.scene)) return 2;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Screen screen;
    if (!OpenScreen(launch, scriptShoots, *content, screen)) return 4;
    Frames frames(world, screen.audio.get());
    if (!script.empty()) {
        if (!RunScript(world, screen, frames, script, launch.scriptFile)) return 4;
    } else if (launch.frames >= 0) {
        RunCountedFrames(world, *screen.renderer, frames, launch.frames);
    } else {
        Play(world, *screen.renderer, frames);
    }
    if (!frames.contentFault().empty()) {
        std::cerr << frames.contentFault() << "\n";
        return 2;
    }
    return WriteResults(world, launch, screen);
}
