#include "party/StatsForEachCharacter.hpp"

#include <stdexcept>

#include "battle/BattleManager.hpp"
#include "battle/PostGameStats.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(StatsForEachCharacter) {
    t.Field("statsReadout", &StatsForEachCharacter::statsReadout)
        .Method("MakeFrames", &StatsForEachCharacter::MakeFrames);
}

Ref<GameObject>& StatsForEachCharacter::frameSlot(int n) {
    switch (n) {
        case 1: return frame1;
        case 2: return frame2;
        case 3: return frame3;
        case 4: return frame4;
        case 5: return frame5;
        case 6: return frame6;
        case 7: return frame7;
        case 8: return frame8;
        case 9: return frame9;
        case 10: return frame10;
    }
    throw std::out_of_range("post-battle frame " + std::to_string(n));
}

void StatsForEachCharacter::MakeFrames() {
    gameController = GameController::gameController;
    GameController* gc = gameController.get();
    BattleManager* bm = BattleManager::bm.get();
    if (!bm || !statsReadout) return;
    const size_t positions = gc && gc->tenManBossFight ? 10 : 5;
    for (size_t i = 0; i < positions && i < bm->party.size(); ++i) {
        GameObject* hero = bm->party[i].get();
        Ref<GameObject>& slot = frameSlot(static_cast<int>(i) + 1);
        if (!hero || slot.get()) continue;
        GameObject* frame = world().Instantiate(statsReadout, gameObject()->transform.position(),
                                                gameObject()->transform.rotation(), gameObject());
        frame->transform.localScale = {1, 1, 1};
        slot = frame;
        if (auto* stats = frame->GetComponent<PostGameStats>()) stats->character = hero;
    }
}
