#include "battle/SpellBarManager.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellBarManager) {
    using S = SpellBarManager;
    t.Field("noGCD", &S::noGCD)
        .Field("ultsEnabled", &S::ultsEnabled)
        .Field("maxUltPoints", &S::maxUltPoints)
        .Field("globalCDTimer", &S::globalCDTimer)
        .Field("globalCooldown", &S::globalCooldown)
        .Field("ultimatePoints", &S::ultimatePoints)
        .Field("ultBar", &S::ultBar)
        .Field("ultimateButton", &S::ultimateButton)
        .Field("spellDesText", &S::spellDesText)
        .Method("GainUltimatePoints", &S::GainUltimatePoints);
}

void SpellBarManager::Start() {
    if (GameController* gc = GameController::gameController.get()) {
        globalCooldown = gc->globalCooldownLengthSeconds;
        globalCDTimer = globalCooldown;
    }
    constexpr int kFiveHeroArena = 47;
    PartyManager* pm = PartyManager::pm.get();
    BattleManager* battle = BattleManager::bm.get();
    if (world().activeSceneIndex() != kFiveHeroArena && pm && pm->levelsCleared >= 5 && !(battle && battle->pvpBattle))
        ultsEnabled = true;
    ultimatePoints = 0;
    if (ultsEnabled) {
        if (GameObject* b = ultBar.get()) b->SetActive(true);
        GainUltimatePoints(pm ? pm->ultPoints : 0);
    } else {
        if (GameObject* b = ultBar.get()) b->SetActive(false);
        if (GameObject* b = ultimateButton.get()) b->SetActive(false);
    }
}

void SpellBarManager::Update() {
    // The global cooldown measures battle time between actions.
    if (globalCDTimer < globalCooldown && !GameController::frozen)
        globalCDTimer += world().deltaTime() * GameController::battleSpeed;
    globalCDTimer = std::min(globalCDTimer, globalCooldown);
    if (noGCD) globalCDTimer = globalCooldown;
    if (countingDown) {
        hideTimer += world().deltaTime();
        if (hideTimer > 2.0f) {
            if (Text* text = spellDesText.get())
                if (GameObject* panel = text->gameObject()->parent()) panel->SetActive(false);
            countingDown = false;
        }
    }
}

void SpellBarManager::GainUltimatePoints(int32_t pointsGained) {
    int32_t sum = ultimatePoints + pointsGained;
    ultimatePoints = std::min(maxUltPoints, sum);
    if (sum < maxUltPoints || !ultsEnabled) return;
    TutorialManager* tutorial = TutorialManager::tm.get();
    if (!tutorial || tutorial->tutorialStage < 30) return;
    if (GameObject* button = ultimateButton.get(); button && !button->activeSelf()) button->SetActive(true);
}

void SpellBarManager::CannotChangeTarget() { ShowNotice("Cannot change target, they are protected by the front line."); }

void SpellBarManager::ShowNotice(const std::string& notice) {
    if (Text* text = spellDesText.get()) {
        text->text = notice;
        if (GameObject* panel = text->gameObject()->parent()) panel->SetActive(true);
    }
    hideTimer = 0.0f;
    countingDown = true;
}

Ref<GameObject>& SpellBarManager::Frame(int entry) {
    Ref<GameObject>* frames[] = {&frame1, &frame2, &frame3, &frame4, &frame5,
                                 &frame6, &frame7, &frame8, &frame9, &frame10};
    return *frames[entry < 0 ? 0 : (entry > 9 ? 9 : entry)];
}
