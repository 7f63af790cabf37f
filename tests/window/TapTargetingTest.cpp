// Clicking in the window: a press on an enemy targets it, a press on the interface above the
// battlefield does not.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

// Sends presses and releases through the pointer system into a small battle world and watches
// which enemy the manager targets. A button is laid over the far enemy, so the same screen point
// can be clicked with the button in the way and then with it hidden. The steps build on each
// other, as each click starts from the target the last one left.
TEST(WindowTapTargeting, AClickOnAnEnemyTargetsItAndOneOnAButtonDoesNot) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    GameObject* cam = w->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    cam->transform.localPosition = {0, 1, -10};
    GameObject* near = w.Enemy("Near");
    near->AddComponent<Collider>();
    near->transform.localPosition = {-3, 0, 0};
    GameObject* far = w.Enemy("Far");
    far->AddComponent<Collider>();
    far->transform.localPosition = {3, 0, 0};
    // Starting on the near enemy makes a change to the far one visible.
    m->target = near;
    Vector2 onFar, onNear;
    // Aims one unit above each enemy's origin.
    ASSERT_TRUE(camera->WorldToScreenPoint(far->transform.position() + Vector3{0, 1, 0}, onFar));
    ASSERT_TRUE(camera->WorldToScreenPoint(near->transform.position() + Vector3{0, 1, 0}, onNear));

    // A button drawn over the far enemy.
    GameObject* canvas = w->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = w->CreateObject("Button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    // With both anchors in the bottom-left corner and a centred pivot, anchoredPosition places the
    // button's middle.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = onFar;
    rt->sizeDelta = {200, 200};
    button->AddComponent<Image>();
    int clicks = 0;
    button->AddComponent<Button>()->AddListener([&] { ++clicks; });

    ui::PointerSystem mouse(*w);
    // Press and release are queued separately with a frame run after each, so they arrive in
    // different frames.
    auto click = [&](Vector2 at) {
        w->QueueInput([&] { mouse.PointerDown(at); });
        w.Frames(1);
        w->QueueInput([&] { mouse.PointerUp(at); });
        w.Frames(1);
    };
    click(onFar);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m->target.get(), near) << "the press went to the button";
    button->SetActive(false);
    click(onFar);
    EXPECT_EQ(m->target.get(), far);
    // The target is the far enemy here, so the next click has to move it back.
    far->GetComponent<EnemyController>()->targetable = false;
    click(onNear);
    EXPECT_EQ(m->target.get(), near);
    m->target = near;
    click({10, 10});
    EXPECT_EQ(m->target.get(), near) << "a click on empty ground changes nothing";
}
