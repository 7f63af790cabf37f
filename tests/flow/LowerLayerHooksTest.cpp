// The lower layers reach the running game only through hooks the flow fills in at start-up; a
// world or a program without them behaves as if nothing above were there.
#include <gtest/gtest.h>

#include <utility>

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace {
// Empties the camera's view of the battle for one test and puts it back after.
struct NoBattleView {
    CameraBattleView saved = std::exchange(CameraBattleView::Get(), CameraBattleView{});
    ~NoBattleView() { CameraBattleView::Get() = std::move(saved); }
};
}  // namespace

TEST(LowerLayerHooks, TheFlowFillsInTheCameraViewAndTheTitleScreensHooks) {
    const CameraBattleView& view = CameraBattleView::Get();
    EXPECT_TRUE(view.firstTarget && view.waveInPlace && view.eachHero);
    EXPECT_FALSE(GameController::OfflineChosen().empty());
    EXPECT_FALSE(GameController::LoginScreenShown().empty());
}

TEST(LowerLayerHooks, ACameraWithNothingFilledInSeesNoBattle) {
    NoBattleView none;
    World w;
    GameObject* camera = w.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    auto* director = camera->AddComponent<MainCamera>();
    w.Run(1);
    for (CameraModes mode : {CameraModes::Incomming, CameraModes::ActorTalking, CameraModes::dynamicActorFocus}) {
        director->cameraMode = mode;
        w.Run(3);
        EXPECT_EQ(director->cameraMode, mode) << "no wave stands in place, and no target is taken";
        EXPECT_EQ(director->camTarget.get(), nullptr);
    }
}
