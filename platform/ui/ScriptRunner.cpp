/*
 * Turns a text script into steps and plays them against a world frame by frame. Parsing checks the
 * verb, argument count and numbers of each line, which lets the playing code index its arguments
 * directly. Input is queued on the world and a frame is run after each piece of it, through one
 * pointer shared by all steps. Running stops at the first step that returns a reason, and an empty
 * string means success.
 */
#include "platform/ui/ScriptRunner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Keys.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"

namespace {

// One row of the script's vocabulary. Numbers are stored in the order of the numeric list, not by
// argument index: for wait-text the limit is args[1] but numbers[0].
struct Verb {
    const char* name;
    size_t minArgs, maxArgs;
    // Which arguments are numbers (by index); the rest are texts.
    std::vector<size_t> numeric;
};

const std::vector<Verb>& Verbs() {
    static const std::vector<Verb> verbs = {
        {"tap", 1, 1, {}},          {"tap-at", 2, 2, {0, 1}},     {"drag", 4, 5, {0, 1, 2, 3, 4}},
        {"wait", 1, 1, {0}},          {"wait-until", 1, 2, {1}},
        {"wait-scene", 1, 2, {1}},  {"screenshot", 1, 1, {}},     {"key", 1, 1, {}},
        {"type", 1, 1, {}},         {"wait-text", 3, 64, {1}},
    };
    return verbs;
}

bool ReadNumber(const std::string& s, float& out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The whole word must be consumed, so "12px" fails, as do infinities and NaN; out is left
    // alone on failure.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A position's number, or one written from the screen's height: "H", "H-120", "H/2+188".
bool ReadHeightPosition(const std::string& s, float& out, float& share) {
    share = 0;
    // "H/2+188" yields share 0.5 and out 188, which on a screen 1080 high becomes 728. A plain
    // number has share 0.
    if (s.empty() || s[0] != 'H') return ReadNumber(s, out);
    std::string rest = s.substr(1);
    share = 1;
    if (rest.rfind("/2", 0) == 0) {
        share = 0.5f;
        rest = rest.substr(2);
    }
    out = 0;
    if (rest.empty()) return true;
    // What follows H must start with a sign, so "H120" and a bare "H+" are rejected.
    return (rest[0] == '+' || rest[0] == '-') && rest.size() > 1 && rest[1] != '+' && rest[1] != '-' && ReadNumber(rest, out);
}

// A position as ReadHeightPosition reads it, or "min(A,B)": the lower of two such.
bool ReadPosition(const std::string& s, float& out, ScriptStep::FromHeight& h) {
    h = {};
    if (s.rfind("min(", 0) != 0) return ReadHeightPosition(s, out, h.share);
    const size_t comma = s.find(',');
    // "min(H-120,900)" splits at the first comma into share 1 with -120, and share 0 with 900. At
    // height 1080 these are 960 and 900, so 900 is used.
    if (s.back() != ')' || comma == std::string::npos) return false;
    h.lowerOf = true;
    return ReadHeightPosition(s.substr(4, comma - 4), out, h.share) &&
           ReadHeightPosition(s.substr(comma + 1, s.size() - comma - 2), h.otherNumber, h.otherShare);
}

std::string Named(const ScriptStep& s) { return "line " + std::to_string(s.line) + " (" + s.text + ")"; }

// An object counts as within itself, since the walk starts at a.
bool Within(const GameObject* a, const GameObject* b) {
    for (const GameObject* g = a; g; g = g->parent())
        if (g == b) return true;
    return false;
}

// Rounds to the nearest frame, so a very short time can become zero frames.
int FramesOf(float seconds) { return static_cast<int>(std::lround(seconds * ScriptRunner::kFramesPerSecond)); }

}  // namespace

// On failure error names the line and steps keeps those read before it; on success error is not
// touched.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // getline removes only the newline, so a carriage return from Windows line endings would
        // otherwise stay in the step's text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        ScriptStep step;
        step.line = line;
        step.text = raw;
        // Blank lines and comments are skipped after being counted, so reported line numbers match
        // the script.
        if (!(words >> step.verb) || step.verb[0] == '#') continue;
        for (std::string w; words >> w;) step.args.push_back(w);
        const Verb* verb = nullptr;
        for (const Verb& v : Verbs())
            if (step.verb == v.name) verb = &v;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line) + " (" + raw + "): " + why;
            return false;
        };
        if (!verb) return fail("unknown step '" + step.verb + "'");
        // Each verb needs at least one argument, so args[0] can be read freely after this check.
        if (step.args.size() < verb->minArgs || step.args.size() > verb->maxArgs)
            return fail("expected " + std::to_string(verb->minArgs) +
                        (verb->maxArgs > verb->minArgs ? " to " + std::to_string(verb->maxArgs) : "") +
                        " argument(s), found " + std::to_string(step.args.size()));
        if (step.verb == "key" && !ui::IsKeyName(step.args[0])) return fail("unknown key '" + step.args[0] + "'");
        for (size_t i : verb->numeric) {
            // An optional trailing number may be absent, which leaves numbers shorter; the steps
            // that allow this test its size.
            if (i >= step.args.size()) break;
            float v = 0;
            ScriptStep::FromHeight h;
            // The first four numbers of these verbs are coordinates, which may be negative or
            // depend on the height. The fifth of a drag is a time.
            const bool position = (step.verb == "tap-at" || step.verb == "drag") && i < 4;
            if (!(position ? ReadPosition(step.args[i], v, h) : ReadNumber(step.args[i], v)))
                return fail("expected a number, found '" + step.args[i] + "'");
            if (v < 0 && !position) return fail("a time cannot be negative");
            // Both lists grow together, so one index serves a number and its height share.
            step.numbers.push_back(v);
            step.fromHeight.push_back(h);
        }
        steps.push_back(std::move(step));
    }
    return true;
}

ScriptRunner::ScriptRunner(World& world, std::function<void()> frame, std::function<bool(const std::string&)> screenshot)
    : world_(world),
      frame_(std::move(frame)),
      screenshot_(std::move(screenshot)),
      pointer_(std::make_unique<ui::PointerSystem>(world)) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::Frames(int n) {
    for (int i = 0; i < n; ++i) frame_();
}

std::string ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string why = Do(steps[i]);
        if (!why.empty()) return "step " + std::to_string(i + 1) + ", " + Named(steps[i]) + ": " + why;
    }
    return "";
}

std::string ScriptRunner::Do(const ScriptStep& s) {
    ui::PointerSystem& pointer = *pointer_;
    auto press = [&](Vector2 at) {
        // Press and release are queued in separate frames, so one frame runs with the pointer held
        // down.
        world_.QueueInput([&pointer, at] { pointer.PointerDown(at); });
        Frames(1);
        world_.QueueInput([&pointer, at] { pointer.PointerUp(at); });
        Frames(1);
    };
    // Tests before the first frame and again after the last: a limit of 10 frames makes up to 11
    // tests, and a limit of zero still makes one.
    auto waitFor = [&](const std::function<bool()>& done, float seconds) {
        const int frames = FramesOf(seconds);
        for (int i = 0; i <= frames; ++i) {
            if (done()) return true;
            if (i < frames) Frames(1);
        }
        return false;
    };
    if (s.verb == "tap") {
        GameObject* g = world_.Find(s.args[0]);
        if (!g) return "there is no object at that path";
        if (!g->activeInHierarchy()) return "the object is not active";
        const Vector2 at = ComputeRect(g).center();
        GameObject* hit = ui::HitTest(world_, at);
        if (!hit) return "nothing there takes a tap";
        // The hit may be a child of the named object, such as a label on a button, or a parent of
        // it. Anything else means another object lies on top.
        if (!Within(hit, g) && !Within(g, hit)) return "it is covered by " + hit->Path();
        if (!ui::EventHandlerOf(hit, ui::kPointerClick)) return "nothing there takes a tap";
        // A control that cannot be used fails the step before any press is queued.
        if (auto* selectable = g->GetComponentInParent<Selectable>(); selectable && !selectable->IsInteractable())
            return "it is not interactable";
        press(at);
        return "";
    }
    // The height is read when the step runs, so a position written with H follows the screen size
    // at that time.
    const float height = ui::ScreenCanvasSize().y;
    auto number = [&](size_t i) {
        const ScriptStep::FromHeight& h = s.fromHeight[i];
        const float first = s.numbers[i] + h.share * height;
        return h.lowerOf ? std::min(first, h.otherNumber + h.otherShare * height) : first;
    };
    if (s.verb == "tap-at") {
        press({number(0), number(1)});
        return "";
    }
    if (s.verb == "drag") {
        const Vector2 from{number(0), number(1)}, to{number(2), number(3)};
        // Even a drag of zero seconds gets one move; without a given time it lasts a quarter of a
        // second.
        const int frames = std::max(1, FramesOf(s.numbers.size() > 4 ? s.numbers[4] : 0.25f));
        world_.QueueInput([&pointer, from] { pointer.PointerDown(from); });
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // t reaches exactly 1 on the last pass, so the final move is already at the end point:
            // four frames give 0.25, 0.5, 0.75 and 1.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            const Vector2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            world_.QueueInput([&pointer, p] { pointer.PointerMove(p); });
            Frames(1);
        }
        world_.QueueInput([&pointer, to] { pointer.PointerUp(to); });
        Frames(1);
        return "";
    }
    if (s.verb == "wait") {
        Frames(FramesOf(s.numbers[0]));
        return "";
    }
    if (s.verb == "wait-until") {
        const float limit = s.numbers.empty() ? 10.0f : s.numbers[0];
        const std::string path = s.args[0];
        if (!waitFor([&] {
                GameObject* g = world_.Find(path);
                return g && g->activeInHierarchy();
            }, limit))
            return "the object was not active within " + s.args.back() + (s.numbers.empty() ? "" : " s");
        return "";
    }
    if (s.verb == "wait-text") {
        // The words after the limit, as one text with single spaces.
        std::string wanted;
        // The script line was split at white space, so a text containing double spaces or a line
        // break cannot be matched.
        for (size_t i = 2; i < s.args.size(); ++i) wanted += (i > 2 ? " " : "") + s.args[i];
        const std::string path = s.args[0];
        // Updated only by polls that find the object active, so after it disappears the message
        // still quotes the last text read.
        std::string seen = "no such object";
        if (!waitFor([&] {
                GameObject* g = world_.Find(path);
                if (!g || !g->activeInHierarchy()) return false;
                const Text* text = g->GetComponent<Text>();
                seen = text ? "'" + text->text + "'" : "no text";
                return text && text->text == wanted;
            }, s.numbers[0]))
            return "the text did not read '" + wanted + "' within " + s.args[1] + " s (last seen: " + seen + ")";
        return "";
    }
    if (s.verb == "wait-scene") {
        const float limit = s.numbers.empty() ? 10.0f : s.numbers[0];
        // The name alone is not enough: a load still pending keeps the step waiting.
        if (!waitFor([&] { return world_.activeSceneName() == s.args[0] && !world_.sceneLoadPending(); }, limit))
            return "the scene was still " + world_.activeSceneName() + " after " + std::to_string(FramesOf(limit)) +
                   " frames";
        return "";
    }
    if (s.verb == "key") {
        World& w = world_;
        const std::string name = s.args[0];
        // Key down and key up get a frame each, as with a tap.
        w.QueueInput([&w, name] { ui::KeyEvent(w, name, true); });
        Frames(1);
        w.QueueInput([&w, name] { ui::KeyEvent(w, name, false); });
        Frames(1);
        return "";
    }
    if (s.verb == "type") {
        World& w = world_;
        const std::string typed = s.args[0];
        bool taken = false;
        // The queued call writes its result into a local, so the frame has to run before taken is
        // read. The typed text is a single word, as arguments hold no spaces.
        w.QueueInput([&w, typed, &taken] { taken = ui::TypeText(w, typed); });
        Frames(1);
        if (!taken) return "no input field has the focus";
        return "";
    }
    if (s.verb == "screenshot") {
        // Having no screenshot callback counts as a failure, the same as one that returns false.
        if (!screenshot_ || !screenshot_(s.args[0])) return "the screenshot could not be written";
        return "";
    }
    // Reached only by a step whose verb has no branch above, which the parser's table does not let
    // through.
    return "unknown step";
}
