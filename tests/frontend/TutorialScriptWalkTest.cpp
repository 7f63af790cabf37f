// The tutorial as a new player meets it, walked by the script tests/scripts/NewPlayerTutorial.txt
// from a launch on a fresh data folder to its last step, the equipment tutorial on the way, the
// forest's ten stages fought with the heroes its pay hires: every tap is at the place the layout gives its control
// (written from the screen's height where the control hangs from the top or the middle), so
// the same walk runs at a 16:9 screen, a 19.5:9 phone (2340x1080) and a 4:3 tablet
// (1600x1200). At each of its screenshot steps every control shown lies inside the screen and
// no other control of its screen covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

bool Shown(const GameObject* g) {
    if (!g->activeInHierarchy()) return false;
    for (; g; g = g->parent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

bool Within(const GameObject* a, const GameObject* b) {
    for (const GameObject* g = a; g; g = g->parent())
        if (g == b) return true;
    return false;
}

// The controls a player can use on the screen canvases now.
std::vector<Selectable*> ControlsShown(World& w) {
    std::vector<Selectable*> out;
    for (GameObject* g : ui::ScreenObjectsInDrawOrder(w))
        if (auto* s = g->GetComponent<Selectable>(); s && s->enabled() && s->IsInteractable() && Shown(g)) out.push_back(s);
    return out;
}

// The screen canvas a widget is drawn on (its outermost canvas).
const GameObject* ScreenOf(const GameObject* g) {
    const GameObject* root = nullptr;
    for (; g; g = g->parent())
        if (g->GetComponent<Canvas>()) root = g;
    return root;
}

// A box or list opened at run time over the screen (a copy of a template made for the moment).
bool InAPopup(const GameObject* g, const GameObject* under) {
    for (; g; g = g->parent()) {
        if (Within(under, g)) return false;
        if (g->name.size() > 7 && g->name.ends_with("(Clone)")) return true;
    }
    return false;
}

// What is wrong with the screen now: a control shown that leaves the screen, or one whose
// centre another control of the same screen covers. A screen opened over another (the shop
// over the map), a pop-up over its screen, a pop-up's shade or the tutorial's blocker over a
// control is the game asking for something else first, not a control in the way.
std::vector<std::string> ScreenFaults(World& w) {
    std::vector<std::string> faults;
    const Vector2 screen = ui::ScreenCanvasSize();
    constexpr float kSlack = 0.5f;
    for (Selectable* s : ControlsShown(w)) {
        GameObject* g = s->gameObject();
        const Rect r = ComputeRect(g);
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > screen.x + kSlack || r.y + r.height > screen.y + kSlack)
            faults.push_back(g->Path() + " leaves the screen at (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) +
                             ") " + std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)));
        GameObject* hit = ui::HitTest(w, r.center());
        if (!hit || Within(hit, g) || Within(g, hit)) continue;
        const Selectable* over = hit->GetComponentInParent<Selectable>();
        if (!over || Within(g, over->gameObject()) || ScreenOf(hit) != ScreenOf(g) || InAPopup(hit, g)) continue;
        faults.push_back(g->Path() + " is covered by " + hit->Path());
    }
    return faults;
}

struct Walked {
    std::string result;
    std::vector<std::string> faults;  // "screen: fault"
    int screens = 0;
};

Walked Walk(float aspect) {
    ScreenShape shape(aspect);
    GameWorld w;
    Walked walked;
    w->LoadSceneNow("Intro");
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseScript(walk_script::Read("NewPlayerTutorial.txt"), steps, error)) {
        walked.result = "parse: " + error;
        return walked;
    }
    ScriptRunner runner(*w, [&w] { w.Frames(1); }, [&](const std::string& screen) {
        ++walked.screens;
        for (const std::string& f : ScreenFaults(*w)) walked.faults.push_back(screen + ": " + f);
        return true;
    });
    walked.result = runner.Run(steps);
    TutorialManager* tm = TutorialManager::tm.get();
    PartyManager* pm = PartyManager::pm.get();
    EXPECT_TRUE(tm && pm);
    if (!tm || !pm) return walked;
    EXPECT_EQ(w->activeSceneName(), "MainMenu");
    EXPECT_EQ(tm->tutorialStage, TutorialManager::kFinished) << "every step of the tutorial done";
    EXPECT_EQ(tm->upgradeTutorialStage, TutorialManager::kUpgradeFinished) << "the equipment tutorial finished";
    EXPECT_EQ(pm->levelsCleared, 40) << "the tester's code opened every stage";
    EXPECT_EQ(pm->char2class, "Priest");
    EXPECT_EQ(pm->char3class, "Knight") << "a third hero hired with the forest's pay";
    EXPECT_EQ(pm->char4class, "Knight") << "and a fourth before stage 9";
    StoryManager* sm = StoryManager::sm.get();
    EXPECT_TRUE(sm && sm->currentScene == 5) << "the bandit's scene and the map's next one told";
    EXPECT_GT(MoneyManager::mm->currentGold, 100) << "the stages' gold paid, though Back came as each win showed";
    for (int stage = 1; stage <= 10; ++stage)
        EXPECT_GT(pm->records[static_cast<size_t>(stage)], 0) << "stage " << stage << "'s best time kept, though Back came as the win showed";
    return walked;
}

}  // namespace

TEST(TutorialScriptWalk, ANewPlayerTapsThroughTheTutorialAtEveryScreenShape) {
    struct Shape {
        const char* name;
        float aspect;
    } shapes[] = {{"1920x1080", 16.0f / 9.0f}, {"2340x1080", 2340.0f / 1080.0f}, {"1600x1200", 4.0f / 3.0f}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const Walked walked = Walk(shape.aspect);
        EXPECT_EQ(walked.result, "");
        EXPECT_GT(walked.screens, 40);
        for (const std::string& f : walked.faults) ADD_FAILURE() << f;
    }
}
