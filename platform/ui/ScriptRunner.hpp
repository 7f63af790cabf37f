#pragma once
// Scripted input for the game itself (`game --script FILE`): a list of steps replayed at fixed
// frames, as a player would tap. One step a line; blank lines and lines starting with # are
// skipped. Paths name objects from the scene roots ("Canvas/ContinueButton"); positions are
// in reference units (1920 x 1080, origin bottom-left); seconds are game frames at 60 a second.
//
//   tap PATH                      press and release on the object's centre; it must be
//                                 active and the topmost tap target there
//   tap-at X Y                    press and release at a screen position; Y may be written
//                                 from the screen's height, which follows the window's
//                                 shape: H-120 (120 below the top), H/2+188 (188 above the
//                                 middle), min(H-423,H/2+160) (the lower of the two: a box
//                                 that opens above the middle unless the top stops it)
//   drag X1 Y1 X2 Y2 [SECONDS]    press, move over the time (0.25 s by default), release
//   key NAME                      press and release a key by its name (Escape, F11, Return,
//                                 Left, A, 5 ...): a focused input field takes it, the arrows
//                                 and W A S D steer
//   type TEXT                     the text typed into the focused input field (one word:
//                                 no spaces); it fails when no field has the focus
//   wait SECONDS                  let the game run
//   wait-until PATH [SECONDS]     until the object is active (10 s at most by default)
//   wait-scene NAME [SECONDS]     until the scene is the loaded one (10 s at most by default)
//   wait-text PATH SECONDS TEXT   until the object is active and its text reads TEXT (the rest
//                                 of the line, words joined by single spaces)
//   screenshot FILE               the last frame as a PNG
//
// A step that cannot be done stops the script with an error naming it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class World;
namespace ui {
class PointerSystem;
}

struct ScriptStep {
    int line = 0;
    std::string text;  // the line as written
    std::string verb;
    std::vector<std::string> args;
    std::vector<float> numbers;  // the numeric arguments, checked when read
    // Per numeric argument, what the screen's height adds to it when the step is done: a
    // share of it (0, 0.5 or 1; a position written as H-120 or H/2+188), or the lower of two
    // such places (min(H-423,H/2+160)).
    struct FromHeight {
        float share = 0;
        bool lowerOf = false;
        float otherNumber = 0, otherShare = 0;
    };
    std::vector<FromHeight> fromHeight;
};

// Reads a script; on a bad line returns false with error naming the line.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

class ScriptRunner {
public:
    // frame runs one game frame (the app pumps, steps and draws there); screenshot writes the
    // last frame and says whether it could.
    ScriptRunner(World& world, std::function<void()> frame, std::function<bool(const std::string&)> screenshot = {});
    ~ScriptRunner();
    // Runs every step; "" when all were done, else the error, naming the step.
    std::string Run(const std::vector<ScriptStep>& steps);

    static constexpr float kFramesPerSecond = 60.0f;

private:
    std::string Do(const ScriptStep& step);
    void Frames(int n);
    World& world_;
    std::function<void()> frame_;
    std::function<bool(const std::string&)> screenshot_;
    std::unique_ptr<ui::PointerSystem> pointer_;
};
