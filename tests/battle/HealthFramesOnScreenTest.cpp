// The health frames' rectangles the battle's health label is placed by: what they are made of is
// kept from one look to the next, and they answer what a fresh look answers after every kind of
// change that can move them; the parts are kept exactly while the frame's layout holds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/HealthFramesOnScreen.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/ui/UiFixture.hpp"

using namespace uitest;

namespace {

// Two units under one wave, each with a health frame, seen by a camera. The members are
// initialised in the order they are declared, so the world has to stay first and each parent ahead
// of its children.
struct Field {
    World w;
    GameObject* camObject = w.CreateObject("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    GameObject* wave = w.CreateObject("Wave");
    GameObject* unit = w.CreateObject("Wolf", wave);
    GameObject* other = w.CreateObject("Bear", wave);
    GameObject* frame = AddRect(w, "HealthFrame", unit, {.size = {160, 60}});
    GameObject* bar = AddPanel(w, "Bar", frame, At(5, 30, 150, 20));
    GameObject* fill = AddPanel(w, "Fill", bar, Filling());
    GameObject* swing = AddPanel(w, "Swing", frame, At(5, 5, 150, 10));
    GameObject* otherFrame = AddRect(w, "HealthFrame", other, {.size = {160, 60}});
    Field() {
        camObject->transform.localPosition = {0, 3, -10};
        camObject->transform.LookAt({0, 1, 3});
        wave->transform.localPosition = {0, 0, 3};
        unit->transform.localPosition = {1, 0, 0};
        other->transform.localPosition = {-1.5f, 0, 2};
        // Both frames are laid out at 160 by 60 and scaled by 0.01, which makes them 1.6 by 0.6
        // units in the world.
        for (GameObject* f : {frame, otherFrame}) {
            f->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
            f->transform.localPosition = {0, 2.2f, 0};
            f->transform.localScale = {0.01f, 0.01f, 0.01f};
        }
        AddPanel(w, "Bar", otherFrame, At(5, 30, 150, 20));
    }
    // The screen size is shared by all cameras and one step below changes it. Putting it back here
    // keeps that change from reaching tests that run later.
    ~Field() { Camera::SetScreenSize({Input::kScreenWidth, Input::kScreenHeight}); }
};

struct Look {
    bool placed = false;
    Rect frame{};
};

// Makes a new placer for each question, so whatever is kept from look to look is kept in the
// frames object passed in. When nothing is placed the rectangle keeps its zeros.
Look Ask(HealthFramesOnScreen& frames, const Camera& cam, GameObject& unit) {
    ui::WorldCanvasPlacer placer(cam);
    Look l;
    l.placed = frames.Of(cam, placer, unit, l.frame);
    return l;
}

void ExpectSame(const Look& kept, const Look& fresh) {
    ASSERT_EQ(kept.placed, fresh.placed);
    // Without a placed frame there is no rectangle to speak of, so only the two answers are
    // compared.
    if (!fresh.placed) return;
    // Compared byte by byte: a kept answer has to come out of the same arithmetic as a fresh one,
    // not merely close to it.
    EXPECT_EQ(std::memcmp(&kept.frame, &fresh.frame, sizeof(Rect)), 0)
        << kept.frame.x << "," << kept.frame.y << " " << kept.frame.width << "x" << kept.frame.height << " against "
        << fresh.frame.x << "," << fresh.frame.y << " " << fresh.frame.width << "x" << fresh.frame.height;
}

TEST(HealthFramesOnScreen, AnswerAsAFreshLookAfterEveryChangeAndAreKeptOtherwise) {
    Field f;
    // Lives through all the steps and so carries its memory from one change to the next, while the
    // object it is compared with is made anew for each question.
    HealthFramesOnScreen kept;
    // What a change moves: nothing, where the frame is drawn (or which of its graphics are), or
    // what it is made of (a new layout of the frame).
    enum Kind { kNothing, kPlace, kLayout };
    struct Step {
        const char* name;
        // The check below only tells kLayout from the rest. After a kPlace change the parts must
        // still be kept although the rectangle has moved, just as when nothing changed.
        Kind kind;
        std::function<void()> change;  // nullptr: nothing changes
    } steps[] = {
        {"the first look", kLayout, nullptr},
        {"nothing changed", kNothing, nullptr},
        {"the unit moves", kPlace, [&] { f.unit->transform.localPosition += Vector3{0.5f, 0, 0}; }},
        {"nothing changed again", kNothing, nullptr},
        {"the wave above the unit moves", kPlace, [&] { f.wave->transform.localPosition.SetPart(&Vector3::z, 4); }},
        {"the wave turns", kPlace, [&] { f.wave->transform.SetEulerAngles({0, 30, 0}); }},
        {"the wave grows", kPlace, [&] { f.wave->transform.localScale = {1.5f, 1.5f, 1.5f}; }},
        {"the frame rises", kPlace, [&] { f.frame->transform.localPosition.SetPart(&Vector3::y, 2.6f); }},
        {"the frame is scaled", kPlace, [&] { f.frame->transform.localScale = {0.012f, 0.012f, 0.012f}; }},
        {"the frame turns", kPlace, [&] { f.frame->transform.SetEulerAngles({0, 180, 0}); }},
        {"the camera moves", kPlace, [&] { f.camObject->transform.localPosition.SetPart(&Vector3::x, 1); }},
        {"the camera turns", kPlace, [&] { f.camObject->transform.LookAt({2, 1, 3}); }},
        {"the camera's field of view widens", kPlace, [&] { f.cam->fieldOfView = 70; }},
        {"the screen grows taller", kPlace, [] { Camera::SetScreenSize({1920, 1200}); }},
        {"a bar grows", kLayout, [&] { f.swing->GetComponent<RectTransform>()->sizeDelta.x = 190; }},
        {"a fill's anchor moves", kLayout, [&] { f.fill->GetComponent<RectTransform>()->anchorMax.y = 1.5f; }},
        {"a bar is turned off", kPlace, [&] { f.bar->GetComponent<Image>()->SetEnabled(false); }},
        {"and turned on again", kPlace, [&] { f.bar->GetComponent<Image>()->SetEnabled(true); }},
        {"a branch is switched off", kLayout, [&] { f.bar->SetActive(false); }},
        {"and on", kLayout, [&] { f.bar->SetActive(true); }},
        {"an icon comes", kLayout, [&] { AddPanel(f.w, "Icon", f.frame, At(-40, 60, 30, 30)); }},
        {"a graphic is taken off", kLayout, [&] {
             f.w.Destroy(f.swing->GetComponent<Image>());
             f.w.Step(0.02f);
         }},
        {"the frame turns into a screen canvas", kLayout,
         [&] { f.frame->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"and back", kLayout, [&] { f.frame->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }},
        {"the unit goes behind the camera", kPlace, [&] { f.unit->transform.localPosition.SetPart(&Vector3::z, -30); }},
        {"and comes back", kPlace, [&] { f.unit->transform.localPosition.SetPart(&Vector3::z, 0); }},
        {"the frame moves over to the other unit", kLayout, [&] { f.frame->SetParent(f.other, false); }},
    };
    // The steps build on one another and their order matters: several undo the one before, such as
    // the bar turned on again or the unit coming back from behind the camera.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A step without a change still asks both units. The first look has nothing to keep yet
        // and so counts as a layout, and the quiet steps must find everything kept.
        if (step.change) step.change();
        for (GameObject* unit : {f.unit, f.other}) {
            SCOPED_TRACE(unit->name);
            HealthFramesOnScreen fresh;
            // The kept object is asked about both units in turn, so what it remembers of one must
            // survive the question about the other.
            ExpectSame(Ask(kept, *f.cam, *unit), Ask(fresh, *f.cam, *unit));
            // The parts of the unit the changes are made to are kept exactly when the change left
            // its layout alone; the other unit's at least then (a change to the first unit alone
            // may leave them kept).
            const bool sameLayout = step.kind != kLayout;
            if (unit == f.unit || sameLayout) {
                // This tells about the latest question only, so it has to be read before the loop
                // goes on to the next unit.
                EXPECT_EQ(kept.lastWasKept(), sameLayout) << "kept exactly while the layout holds";
            }
        }
    }
}

TEST(HealthFramesOnScreen, AFrameWithALayoutGroupOrBelowAnotherCanvasIsWorkedOutEveryTime) {
    // Both cases leave the frame itself as it is and add something that makes keeping its parts
    // impossible: a layout group inside it, or a canvas above it.
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "a layout group" : "below another canvas");
        Field f;
        if (group) {
            GameObject* row = AddRect(f.w, "Row", f.frame, At(0, 60, 160, 20));
            // The row does not set its children's widths, so the label's width comes from its own
            // fitter and the text it shows.
            row->AddComponent<HorizontalLayoutGroup>()->childControlWidth = false;
            GameObject* label = AddRect(f.w, "Label", row);
            label->AddComponent<Text>()->text = "Lv 1";
            label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        } else {
            // The wave is the parent of the unit, so the frame's canvas is now nested and no
            // longer the topmost one.
            f.wave->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        }
        HealthFramesOnScreen kept;
        // Nothing changes between the three looks. An ordinary frame would be kept from the second
        // look on, so one look alone would prove nothing.
        for (int look = 0; look < 3; ++look) {
            HealthFramesOnScreen fresh;
            ExpectSame(Ask(kept, *f.cam, *f.unit), Ask(fresh, *f.cam, *f.unit));
            EXPECT_FALSE(kept.lastWasKept());
        }
    }
}

}  // namespace
