// Stage 1 as a player sees it, headless: what the camera holds in its picture while the battle
// runs, at a 16:9 screen and at a 19.5:9 phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Looks.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/TextInk.hpp"

namespace {
// One screen shape to run a test at: the label for the failure trace, and the width divided by the
// height, so 16:9 is about 1.78 and 19.5:9 about 2.17.
struct Aspect {
    const char* name;
    float value;
};
const Aspect kAspects[] = {{"16:9", 16.0f / 9.0f}, {"19.5:9", 19.5f / 9.0f}};

// A fresh world taken through the title into stage 1. The world is the first member, so it exists
// before the constructor body uses it; bm and director are looked up after the load and point to
// objects they do not own.
struct StageOne {
    GameWorld w;
    BattleManager* bm = nullptr;
    MainCamera* director = nullptr;
    StageOne() {
        stage_run::EnterTitle(*w, [this] { w.Frames(1); });
        w->LoadSceneNow(scenes::Stage(1));
        bm = BattleManager::bm.get();
        director = MainCamera::Find(*w);
    }
};

// Where a world point lands in the picture; false when it is behind the camera or outside.
bool InPicture(World& world, Vector3 p) {
    Camera* cam = Camera::Main(world);
    Vector2 s;
    // A missing camera counts as outside the picture, and a point exactly on the border counts as
    // inside.
    if (!cam || !cam->WorldToScreenPoint(p, s)) return false;
    const Vector2 size = Camera::ScreenSize();
    return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
}
std::string PathOf(const GameObject* g) {
    std::string p = g->name;
    // Walks up from the object and puts each parent in front, so Text under Description under
    // SpellBar ends as "SpellBar/Description/Text".
    for (const GameObject* a = g->parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

using text_ink::Ink;
using text_ink::Overlap;

// Every label shown on the screen canvases this frame: none over another, none cut at the edge.
// Returns the paths of the labels seen.
std::vector<std::string> ExpectLabelsReadable(World& world, const std::string& when) {
    std::vector<std::string> seen;
    std::vector<std::pair<std::string, Rect>> labels;
    const Vector2 screen = ui::ScreenCanvasSize();
    for (GameObject* g : ui::ScreenObjectsInDrawOrder(world)) {
        auto* text = g->GetComponent<Text>();
        // Labels the player could not see are left out. The group's and the text's own alpha are
        // tested separately, not multiplied, so 0.2 and 0.2 still counts as shown.
        if (!text || !text->enabled() || text->text.empty() || ui::GroupAlpha(g) <= 0.05f || text->color.a <= 0.05f)
            continue;
        const Rect ink = Ink(*text, ComputeRect(g));
        const std::string path = PathOf(g);
        // Half a unit of slack absorbs rounding: on a canvas 1920 wide, ink ending at 1920.5
        // passes and at 1921 fails. The check is not fatal, so the remaining labels of the frame
        // are still examined.
        EXPECT_TRUE(ink.x >= -0.5f && ink.y >= -0.5f && ink.x + ink.width <= screen.x + 0.5f &&
                    ink.y + ink.height <= screen.y + 0.5f)
            << when << ": " << path << " \"" << text->text << "\" is cut at the screen's edge";
        labels.push_back({path + " \"" + text->text + "\"", ink});
        seen.push_back(path);
    }
    // Starting j at i + 1 compares each pair once and no label with itself; three labels make
    // three comparisons.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(labels[i].second, labels[j].second)) << when << ": " << labels[i].first << " and " << labels[j].first
                                                                  << " at " << labels[i].second.x << "," << labels[i].second.y << " "
                                                                  << labels[i].second.width << "x" << labels[i].second.height << " and "
                                                                  << labels[j].second.x << "," << labels[j].second.y << " "
                                                                  << labels[j].second.width << "x" << labels[j].second.height;
    return seen;
}

// True when a path ends with tail. The size test comes first because the unsigned subtraction
// would wrap for a path shorter than tail.
bool Saw(const std::vector<std::string>& seen, const std::string& tail) {
    for (const std::string& p : seen)
        if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return true;
    return false;
}

// Presses and releases in separate frames, so a tap advances the world by two. The spot is taken
// once, before the press, and copied into both inputs; the pointer system is held by reference and
// must outlive those frames.
void Tap(StageOne& s, ui::PointerSystem& mouse, GameObject* g) {
    const Vector2 at = ComputeRect(g).center();
    s.w->QueueInput([&mouse, at] { mouse.PointerDown(at); });
    s.w.Frames(1);
    s.w->QueueInput([&mouse, at] { mouse.PointerUp(at); });
    s.w.Frames(1);
}

// Looks among buttons only and returns the first match, or null.
GameObject* FindNamed(World& world, const std::string& name) {
    for (Button* b : world.FindObjectsOfType<Button>())
        if (b->gameObject()->name == name) return b->gameObject();
    return nullptr;
}
}  // namespace

TEST(BattleView, NoLabelLiesOverAnotherAtASpellCastAndAtTheGameOver) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        // Declared before the stage, so the shape is in place while the scene loads and outlasts
        // it.
        ScreenShape shape(a.value);
        {
            StageOne s;
            ui::PointerSystem mouse(*s.w);
            s.w.Frames(9 * 60);  // the wave stands and the fight runs
            GameObject* spell = FindNamed(*s.w, "Spell1");
            ASSERT_TRUE(spell);
            Tap(s, mouse, spell);
            bool described = false;
            // Looks every 6 frames across 240, which makes 40 samples a tenth of a second apart.
            // HasFailure covers the whole test, so an earlier failure ends this loop too.
            for (int frame = 0; frame < 4 * 60 && !HasFailure(); frame += 6) {
                // With |= the labels are checked at every sample; a short-circuiting || would skip
                // the call once the description had been seen.
                described |= Saw(ExpectLabelsReadable(*s.w, "the spell cast, frame " + std::to_string(frame)),
                                 "SpellBar/Description/Text");
                s.w.Frames(6);
            }
            EXPECT_TRUE(described) << "the spell's description was shown";
        }
        {
            // A new battle, so nothing from the spell cast carries over.
            StageOne s;
            s.w.Frames(9 * 60);
            for (const Ref<GameObject>& h : s.bm->party)
                if (GameObject* hero = h.get())
                    if (auto* health = hero->GetComponent<PlayerCharHealth>()) {
                        World::Scope scope(*s.w);
                        // The game over awaited below depends on this hit felling the heroes.
                        health->TakeDamage(100000, DamageType::Physical);
                    }
            bool over = false;
            for (int frame = 0; frame < 8 * 60 && !HasFailure(); frame += 6) {
                // The leading slash makes the tail match a whole object name, not just the end of
                // a longer one.
                over |= Saw(ExpectLabelsReadable(*s.w, "the game over, frame " + std::to_string(frame)), "/Hint");
                s.w.Frames(6);
            }
            EXPECT_TRUE(over) << "the game-over screen came up";
        }
    }
}

TEST(BattleView, TheCloseUpOfAnAttackingEnemyKeepsThePartyInThePicture) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        ScreenShape shape(a.value);
        StageOne s;
        ASSERT_TRUE(s.bm);
        ASSERT_TRUE(s.director);
        int closeUps = 0;
        for (int frame = 0; frame < 75 * 60; ++frame) {
            s.w.Frames(1);
            GameObject* target = s.director->camTarget.get();
            // Only frames where the camera is focused on an object tagged Enemy are judged.
            // closeUps therefore counts frames, not separate attacks.
            if (s.director->cameraMode != CameraModes::Focus || !target || target->tag != "Enemy") continue;
            ++closeUps;
            EXPECT_TRUE(InPicture(*s.w, target->transform.position())) << "the attacker, frame " << frame;
            for (const Ref<GameObject>& h : s.bm->party) {
                GameObject* hero = h.get();
                if (!hero) continue;
                EXPECT_TRUE(InPicture(*s.w, hero->transform.position())) << hero->name << "'s feet, frame " << frame;
                // The position is at the feet, so a point two units higher stands for the head;
                // both must be inside, or the hero is cut off.
                EXPECT_TRUE(InPicture(*s.w, hero->transform.position() + Vector3::up() * 2.0f))
                    << hero->name << "'s head, frame " << frame;
            }
            // One bad frame is enough; going on could repeat the same messages for thousands of
            // frames.
            if (HasFailure()) break;
        }
        // Without a single close-up the checks above would never run and the test would pass
        // having proved nothing.
        EXPECT_GT(closeUps, 0) << "a wolf attacked within 75 s";
    }
}
