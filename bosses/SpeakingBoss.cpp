/*
 * Gives a boss its two spoken lines, each guarded by a flag so that it is said once, the opening
 * of its big spell, and its escape, which is left to the shared smoke routine.
 */
#include "bosses/SpeakingBoss.hpp"

#include "battle/BattleManager.hpp"
#include "battle/CastingRing.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "bosses/StoryCasts.hpp"
#include "platform/engine/World.hpp"

Routine SpeakingBoss::RunAway() { return story_casts::SmokeEscape(Ref<EnemyTurn>(this), smokeBomb); }

void SpeakingBoss::UpdateWithFirstLine(const std::string& line) {
    const BattleManager* battle = BattleManager::bm.get();
    if (dialogueBox && !dialogue1HasPlayed && !Frozen() && battle && battle->fightTimer > kFirstLineAfter) {
        StartRoutine(PlayDialogue(line));
        dialogue1HasPlayed = true;
    }
    EnemyTurn::Update();
}

Routine SpeakingBoss::BigCastOpening(BattleLock& lock, std::string line, std::string spell, bool lineInRealTime) {
    lock.Take();
    FocusCamera();
    auto placeRing = [&] {
        ::PlaceCastingRing(world(), superCastingRing, gameObject()->transform.position(), TurnOf(castingRing));
    };
    auto announce = [&] {
        if (SpellAnnouncer* banner = spellAnnouncer.get()) StartRoutine(banner->AnnounceSpell(spell));
    };
    if (dialogueBox && !dialogue2HasPlayed) {
        StartRoutine(PlayDialogue(line));
        dialogue2HasPlayed = true;
        placeRing();
        // Waits run on scaled time, so multiplying by the scale yields real seconds: at speed 2,
        // 0.5 becomes 1.0 scaled seconds, half a real one. The scale is read afresh for each wait,
        // so a speed change between them counts.
        const auto scale = [&] { return lineInRealTime ? static_cast<double>(world().timeScale) : 1.0; };
        co_await Wait(0.5 * scale());
        co_await Wait(1.5 * scale());
        announce();
    } else {
        placeRing();
        announce();
        co_await Wait(1.5);
    }
}
