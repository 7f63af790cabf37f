// The small interface effects: the banners' fly-in clip and the grow-in animation.
#include <gtest/gtest.h>

#include "platform/engine/Looks.hpp"
#include "platform/ui/Effects.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/ui/UiFixture.hpp"

using namespace uitest;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct EffectsWorld {
    GameWorld w;
    // Steps the world n times by a sixtieth of a second, so the counts in these tests are times
    // before timeScale applies: 30 frames are 0.5 s, 120 are 2 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Step(kFrame);
    }
};
}  // namespace

TEST(FlyInAnimation, ABannerFliesInHoldsAndLeavesAtEachTrigger) {
    EffectsWorld e;
    World::Scope scope(*e.w);
    GameObject* canvas = MakeCanvas(*e.w, "Canvas");
    GameObject* banner = AddRect(*e.w, "Banner", canvas, {.position = {-260, 200}, .size = {480, 120}});
    auto* anim = banner->AddComponent<Animator>();
    auto* clip = banner->AddComponent<FlyInAnimation>();
    clip->entryOffset = {-1500, 0};
    auto* rect = banner->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -260) << "at its place while the scene is built";

    e.Frames(1);
    // The clip takes its first pose in a step, not when it is added. With the entry offset the
    // flight begins about -260 - 1500 = -1760, so one frame later the banner is still far out.
    EXPECT_LT(rect->anchoredPosition.x, -1000) << "shown: it comes in from the left";
    EXPECT_FLOAT_EQ(ui::GroupAlpha(banner), 1);
    e.Frames(30);  // 0.5 s: in and holding
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -260);
    e.Frames(60);  // 1.5 s: on its way out to the right
    EXPECT_GT(rect->anchoredPosition.x, -260);
    e.Frames(20);  // past 1.8 s: gone
    EXPECT_FALSE(clip->shown());
    EXPECT_FLOAT_EQ(ui::GroupAlpha(banner), 0) << "a banner that has left is not drawn";
    // After 1 + 30 + 60 + 20 = 111 frames, about 1.85 s, the rect is back at its resting place and
    // the alpha alone hides it, so the next play starts from the right position.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -260);
    e.Frames(120);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(banner), 0) << "it stays away";

    anim->SetTrigger("FlyIn");
    e.Frames(1);
    EXPECT_TRUE(clip->shown());
    EXPECT_FLOAT_EQ(ui::GroupAlpha(banner), 1);
    e.Frames(120);
    EXPECT_FALSE(clip->shown()) << "each play ends by itself";

    // Paused games hold the banner where it is.
    anim->SetTrigger("FlyIn");
    // This stops a third of a second into the play. The 600 frames at time scale 0 would be 10 s,
    // far past the clip's end, if it ran on unscaled time.
    e.Frames(20);
    e.w->timeScale = 0;
    e.Frames(600);
    EXPECT_TRUE(clip->shown());
}

TEST(SimpleUIAnimationOne, GrowsInReversesAndRestarts) {
    EffectsWorld e;
    World::Scope scope(*e.w);
    GameObject* canvas = MakeCanvas(*e.w, "Canvas");
    GameObject* box = AddRect(*e.w, "Box", canvas);
    auto* grow = box->AddComponent<SimpleUIAnimationOne>();
    grow->startingSize = {0.2f, 0.2f, 0.2f};
    grow->speed = 2;
    grow->Restart();  // before its first frame: nothing
    EXPECT_EQ(box->transform.localScale, Vector3(1, 1, 1));
    e.Frames(1);
    EXPECT_TRUE(grow->started);
    EXPECT_EQ(grow->fullSize, Vector3(1, 1, 1));
    e.Frames(60);
    EXPECT_EQ(box->transform.localScale, Vector3(1, 1, 1));

    // Two reverses in a row leave it as it was, shown at full size.
    grow->Reverse();
    grow->Reverse();
    EXPECT_FALSE(grow->reversed);
    EXPECT_EQ(grow->fullSize, Vector3(1, 1, 1));
    e.Frames(10);
    EXPECT_TRUE(box->activeSelf());

    // One reverse shrinks it back and hides it; the sizes are swapped back for the next show.
    grow->Reverse();
    e.Frames(60);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(grow->reversed);
    EXPECT_EQ(grow->fullSize, Vector3(1, 1, 1));
    EXPECT_EQ(grow->startingSize, Vector3(0.2f, 0.2f, 0.2f));

    box->SetActive(true);
    // The box was hidden by switching itself off, so it is made active first. Restart then applies
    // the starting size at once, before another frame runs.
    grow->Restart();
    EXPECT_EQ(box->transform.localScale, Vector3(0.2f, 0.2f, 0.2f));
    e.Frames(60);
    EXPECT_EQ(box->transform.localScale, Vector3(1, 1, 1));
}

TEST(InterfaceEffects, DestroyByTimeAndDestroyOnMouseClick) {
    EffectsWorld e;
    World::Scope scope(*e.w);
    GameObject* timed = e.w->CreateObject("Timed");
    timed->AddComponent<DestroyByTime>()->lifetime = 0.5f;
    Ref<GameObject> ref = timed;
    // 20 frames are 0.33 s, short of the lifetime of 0.5 s; 40 are 0.67 s, past it. The Ref turns
    // false once the object is gone, which a raw pointer could not show.
    e.Frames(20);
    EXPECT_TRUE(ref);
    e.Frames(20);
    EXPECT_FALSE(ref);

    GameObject* note = e.w->CreateObject("Note");
    note->AddComponent<DestroyOnMouseClick>();
    Ref<GameObject> noteRef = note;
    e.w->timeScale = 0;
    e.Frames(3);
    EXPECT_TRUE(noteRef);
    World& world = *e.w;
    // Queued input is taken up by the next step, so the note goes in the frame after this. The
    // note has no rect, so the place of the click does not matter.
    world.QueueInput([&world] { world.input().PointerDown({10, 10}); });
    e.Frames(1);
    EXPECT_FALSE(noteRef);
    EXPECT_FLOAT_EQ(e.w->timeScale, 1) << "it resumes a paused game as it goes";
}
