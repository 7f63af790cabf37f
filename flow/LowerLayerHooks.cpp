// What the lower layers ask of the layers above them, filled in at start-up: the camera's view
// of the running battle, and the title screen told that the player chose to play offline or
// was shown the login panel.
#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "frontend/PasswordToggles.hpp"
#include "frontend/TitleScreenController.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/engine/World.hpp"

namespace {

const bool kFilledIn = [] {
    CameraBattleView& camera = CameraBattleView::Get();
    camera.firstTarget = [](World&, Ref<GameObject>& target) {
        BattleManager* bm = BattleManager::bm.get();
        if (bm && !bm->targets.empty()) target = bm->targets.front();
    };
    camera.waveInPlace = [](World&) {
        BattleManager* bm = BattleManager::bm.get();
        return bm && bm->waveInPlace();
    };
    camera.eachHero = [](World&, const std::function<void(GameObject&)>& visit) {
        if (BattleManager* bm = BattleManager::bm.get())
            for (const Ref<GameObject>& h : bm->party)
                if (GameObject* hero = h.get()) visit(*hero);
    };
    GameController::OfflineChosen().connect([](World&) {
        if (TitleScreenController* title = TitleScreenController::titleScreen.get()) title->EnableContinue();
    });
    GameController::LoginScreenShown().connect([](World&) {
        if (TogglePasswordHide* toggle = TogglePasswordHide::toggleHide.get())
            if (InputField* field = toggle->passField.get())
                if (!field->text.empty()) field->ActivateInputField();
    });
    return true;
}();

}  // namespace
