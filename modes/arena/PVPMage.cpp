/*
 * Plays a ranged opponent whose spells deliver their damage through spawned projectiles. Spells
 * offers Fireball and Shock to the base's update; each computes its amounts before its first wait,
 * takes the battle lock, and passes the numbers to Throw, which writes them into the projectile.
 * The auto attack instead hits the target directly and only shows an effect there. All three swing
 * through FlamingSwing, the spells just for their follow-up, and the routine that called it
 * destroys the flame.
 */
#include "modes/arena/PVPMage.hpp"

#include <algorithm>

#include "battle/Explosion.hpp"
#include "core/SceneIndex.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(PVPMage) {
    using M = PVPMage;
    DescribeOpponent(t);
    t.Field("shockCooldown", &M::shockCooldown, {0.1, 1000})
        .Doc("Seconds between two Shocks.")
        .Field("fireballCooldown", &M::fireballCooldown, {0.1, 1000})
        .Doc("Seconds between two Fireballs.")
        .Field("fireSpell", &M::fireSpell)
        .Doc("The effect template shown on the target of an auto attack.")
        .Field("fireBall", &M::fireBall)
        .Doc("The homing projectile template of Fireball.")
        .Field("shock", &M::shock)
        .Doc("The bolt template of Shock, one per hero struck.")
        .Field("burning", &M::burning)
        .Doc("The flame template shown on the staff while the mage attacks.")
        .Field("weaponSlot", &M::weaponSlot)
        .Doc("The object the staff's flame is attached to.");
}

namespace {
constexpr int32_t kBurnSeconds = 4;
}  // namespace

// With Shock's 0.025 per level, level 24 gives m = 1.6 and 0.6 / 0.2 + 1 = 4 bolts; level 40 gives
// 6, which the cap cuts to 5.
int32_t PVPMage::ShockBolts(float m) { return std::min(RoundToInt((m - 1.0f) / 0.2f) + 1, 5); }

void PVPMage::Start() {
    PvpOpponent::Start();
    if (world().activeSceneIndex() == scenes::kMainMenu) Fire("MenuMode");
}

std::vector<PvpOpponent::SpellSlot> PVPMage::Spells() {
    // Both timers start at 0: the first spells wait a full cooldown.
    return {{&fireballCooldownTimer, fireballCooldown, {}, [this] { return Fireball(); }},
            {&shockCooldownTimer, shockCooldown, {}, [this] { return Shock(); }}};
}

GameObject* PVPMage::Burn() {
    GameObject* slot = weaponSlot.get();
    // The flame is optional: without a template or a weapon slot the result is null, and the
    // callers test for that before destroying it.
    if (!burning || !slot) return nullptr;
    return world().Instantiate(burning, slot->transform.position(), slot->transform.rotation(), slot);
}

// The reference stays valid across the waits because the flame variable lives in the calling
// routine, which is suspended until this one ends.
Routine PVPMage::FlamingSwing(Ref<GameObject>& flame) {
    flame = Burn();
    co_await Wait(0.2);
    Fire("Attack");
    co_await Wait(0.3);
}

void PVPMage::Throw(const Prefab& projectile, GameObject* at, int32_t amount, int32_t burn) {
    // A target lost during the wait before the throw ends here, with no projectile spawned.
    if (!projectile || !at) return;
    Transform& self = gameObject()->transform;
    GameObject* shot = world().Instantiate(projectile, self.position() + Vector3::up() * 0.5f, self.rotation());
    // The amounts travel with the projectile, so nothing is dealt here. A template without an
    // Explosion component is still spawned but gets neither target nor damage.
    if (auto* bolt = shot ? shot->GetComponent<Explosion>() : nullptr) {
        bolt->target = at;
        bolt->damage = amount;
        bolt->level = Level();
        bolt->dot = burn;
        // A projectile without burn, such as Shock's, gets a duration of 0 as well.
        bolt->dotDuration = burn > 0 ? kBurnSeconds : 0;
    }
}

Routine PVPMage::AutoAttack() {
    BattleLock lock;
    // Taken before the first wait, so a spell that is also ready in this frame finds the battle
    // frozen and stays back.
    lock.Take();
    Ref<GameObject> flame;
    co_await FlamingSwing(flame);
    HitTarget(stats ? stats->damage : 0, DamageType::Magic);
    if (GameObject* t = target.get(); t && fireSpell)
        world().Instantiate(fireSpell, t->transform.position());
    // The reference is looked up again because the flame may have gone during the waits.
    if (GameObject* f = flame.get()) world().Destroy(f);
    Voice(1);
    Sound(1);
    co_await Wait(0.3);
    lock.Release();
}

Routine PVPMage::Fireball() {
    fireballMultiplier = Multiplier(0.015f);
    const float power = static_cast<float>(stats ? stats->attackPower : 0);
    // With an attack power of 100 at level 20, m is 1.3: the hit is 100 x 1.5 x 1.3 = 195 and the
    // burn value 100 x 0.5 x 1.3 = 65.
    const int32_t f = RoundToInt(power * 1.5f * fireballMultiplier);
    const int32_t burn = RoundToInt(power * 0.5f * fireballMultiplier);

    BattleLock lock;
    BeginSpell(lock, "Fireball");
    // This early answer only steers the camera below; the follow-up asks Combo again at its own
    // moment.
    const bool combo = OpenCombo(true);
    co_await Wait(1.0);
    // Without a target the spell waits another second and ends with no projectile, still passing
    // through EndSpell to free the lock.
    if (!target) {
        co_await Wait(1.0);
        EndSpell(lock);
        co_return;
    }
    Fire("Attack");
    co_await Wait(0.3);
    Voice(2);
    Sound(2);
    Throw(fireBall, target.get(), f, burn);
    co_await Wait(0.2);
    if (combo) Camera(target.get(), CameraModes::SpellView);
    co_await Wait(0.3);
    if (target && Combo()) {
        swingTimer = 0;
        Ref<GameObject> flame;
        co_await FlamingSwing(flame);
        // The second projectile carries the record's plain damage in place of the spell's hit, but
        // the same burn value as the first.
        Throw(fireBall, target.get(), stats ? stats->damage : 0, burn);
        if (GameObject* fl = flame.get()) world().Destroy(fl);
        co_await Wait(0.3);
    }
    co_await Wait(1.0);
    EndSpell(lock);
}

Routine PVPMage::Shock() {
    shockMultiplier = Multiplier(0.025f);
    // With an attack power of 200 at level 20, m is 1.5 and each bolt carries 200 x 0.66 x 1.5 =
    // 198.
    const int32_t s = RoundToInt(static_cast<float>(stats ? stats->attackPower : 0) * 0.66f * shockMultiplier);
    // Heroes with an enabled character component are gathered before the waits. One removed in the
    // meantime leaves a null reference, which Throw ignores.
    std::vector<Ref<GameObject>> living;
    for (GameObject* hero : world().FindGameObjectsWithTag("Player"))
        if (auto* unit = hero->GetComponent<BaseCharacterClass>(); unit && unit->enabled()) living.emplace_back(hero);
    const int32_t n = ShockBolts(shockMultiplier);

    BattleLock lock;
    BeginSpell(lock, "Shock");
    const bool combo = Combo();
    if (combo) Camera(gameObject(), CameraModes::Focus);
    co_await Wait(1.0);
    if (!target) {
        co_await Wait(2.0);
        EndSpell(lock);
        co_return;
    }
    if (combo) ShowComboLabel();
    Fire("Attack");
    co_await Wait(0.3);
    Voice(3);
    // Each hero gets at most one bolt: with two living heroes and n = 4, two bolts fly.
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < living.size(); ++i)
        Throw(shock, living[static_cast<size_t>(i)].get(), s, 0);
    co_await Wait(0.1);
    if (combo) {
        Camera(target.get(), CameraModes::SpellView);
        co_await Wait(0.1);
    }
    if (target && Combo()) {
        swingTimer = 0;
        Ref<GameObject> flame;
        co_await FlamingSwing(flame);
        Voice(2);
        // The follow-up bolt goes to the current target alone, with plain damage and no burn.
        Throw(shock, target.get(), stats ? stats->damage : 0, 0);
        if (GameObject* fl = flame.get()) world().Destroy(fl);
        co_await Wait(0.3);
    }
    co_await Wait(2.0);
    EndSpell(lock);
}
