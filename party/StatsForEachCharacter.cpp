/*
 * Builds the post-battle hero frames from the battle manager's party. MakeFrames hands
 * rosterframes::MakeMissing two callbacks, one that finds the hero for a slot and one that ties a
 * frame's PostGameStats to that hero.
 */
#include "party/StatsForEachCharacter.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PostGameStats.hpp"
#include "core/GameController.hpp"
#include "party/RosterFrames.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(StatsForEachCharacter) {
    t.Field("statsReadout", &StatsForEachCharacter::statsReadout)
        .Doc("Template of one hero's frame in the list of statistics.")
        .Method("MakeFrames", &StatsForEachCharacter::MakeFrames);
}

Ref<GameObject>& StatsForEachCharacter::frameSlot(int n) { return rosterframes::Field(*this, n, "post-battle frame"); }

void StatsForEachCharacter::MakeFrames() {
    gameController = GameController::gameController;
    GameController* gc = gameController.get();
    BattleManager* bm = BattleManager::bm.get();
    if (!bm) return;
    // Formation positions 0 to 4, and 5 to 9 in ten-hero battles; empty ones get no frame.
    const int positions = gc && gc->tenManBossFight ? 10 : 5;
    // Without a game controller the count is 5.
    rosterframes::MakeMissing(
        *this, statsReadout, positions, gameObject()->transform.rotation(),
        [bm](int n) {
            // Slots count from 1 and the party from 0, so slot 6 reads party[5]. A slot past the
            // end of the party yields null.
            const auto i = static_cast<size_t>(n - 1);
            return i < bm->party.size() ? bm->party[i].get() : nullptr;
        },
        [](GameObject& frame, GameObject& hero) {
            frame.transform.localScale = {1, 1, 1};
            if (auto* stats = frame.GetComponent<PostGameStats>()) stats->character = &hero;
        });
}
