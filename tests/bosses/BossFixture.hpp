#pragma once
// Helpers for the boss tests on the small battle of UnitFixture: a boss of a real template
// whose first frame has run with all of its timers held back, and the roster entries
// (GameController::party1..party10) that the roster-wide spells read.
#include <string>

#include "bosses/BlindSwordsman.hpp"
#include "bosses/EvilGirlBoss.hpp"
#include "bosses/Falker.hpp"
#include "bosses/MagicKnightBoss.hpp"
#include "bosses/SkullSamurai.hpp"
#include "core/GameController.hpp"
#include "tests/enemies/EnemyFixture.hpp"

namespace boss_test {

using namespace enemy_test;

// Roster entry n (1..10) holds the hero.
inline void SetRosterEntry(UnitWorld& u, int n, GameObject* hero) {
    u.gc->partySlot(n) = hero;
}

// A hero in formation slot n - 1 that is also roster entry n.
inline GameObject* RosterHero(UnitWorld& u, int n, int32_t maxHealth = 1000, int32_t lvl = 1) {
    GameObject* hero = u.Hero(n - 1, maxHealth, 0, 0, lvl, {static_cast<float>(n) - 5.0f, 0, -3});
    SetRosterEntry(u, n, hero);
    return hero;
}

// The hero falls at once (its health has started: a hero starts with full health).
inline void Kill(GameObject* hero) {
    auto& health = UnitWorld::HealthOf(hero);
    health.currentHealth = 0;
    health.Death();
}

// The spells of the story bosses (the swordsman, the girl, the samurai, Falker and the magic
// knight) held back; another enemy is left as it is.
inline void HoldBackStorySpells(EnemyController* e) {
    if (auto* s = dynamic_cast<BlindSwordsman*>(e)) s->spellCooldown = s->spell2Cooldown = 1000;
    if (auto* g = dynamic_cast<EvilGirlBoss*>(e))
        g->spellCooldown = g->spell2Cooldown = g->iceLanceCooldown = g->healCooldown = 1000;
    if (auto* s = dynamic_cast<SkullSamurai*>(e))
        s->enrageCooldown = s->fireBlastCooldown = s->fireCleaveCooldown = s->shadowBoltCooldown = 1000;
    if (auto* f = dynamic_cast<Falker*>(e))
        f->enrageCooldown = f->fireBlastCooldown = f->fireCleaveCooldown = f->shadowBoltCooldown = 1000;
    if (auto* m = dynamic_cast<MagicKnightBoss*>(e))
        m->defendCooldown = m->judgementCooldown = m->iciclesCooldown = m->shockCooldown = m->shadowBombCooldown = 1000;
}

// A story boss of a real template, every spell held back, the swing too.
template <class T>
T* Still(UnitWorld& u, const char* name, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
    T* e = Quiet<T>(u, name, lvl, at);
    HoldBackStorySpells(e);
    return e;
}

}  // namespace boss_test
