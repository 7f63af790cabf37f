#pragma once
// The walk scripts of tests/scripts/, replayed on a test's game world as a player taps.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/BuildInfo.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "tests/support/GameWorld.hpp"

namespace walk_script {

// The text of tests/scripts/NAME ("" when there is none).
inline std::string Read(const std::string& name) {
    const auto file = std::filesystem::path(BuiltInContentDir()).parent_path() / "tests" / "scripts" / name;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the steps of a script text at the world's fixed frames; "" when every step was done,
// else the error naming the step.
inline std::string Run(GameWorld& w, const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseScript(text, steps, error)) return "parse: " + error;
    ScriptRunner runner(*w, [&w] { w.Frames(1); });
    return runner.Run(steps);
}

}  // namespace walk_script
