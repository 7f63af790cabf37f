/*
 * Runs a wyrm that fights beside others of its kind. Timers fill in AdvanceAbilityTimers() and
 * TryAbilities() spends them: the first on Weakness, the second on Earthquake or Acid Spray
 * depending on the wyrm's slot, the third on a summon at low health. Each cast is a coroutine that
 * holds a BattleLock while it runs. When a wyrm falls, Downed() flags the others, and each flagged
 * one starts a single Enrage from Update() as soon as it is neither stunned nor frozen.
 */
#include "bosses/Sandwyrm.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "bosses/BossCasts.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(Sandwyrm) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &Sandwyrm::spellCooldown)
        .Doc("Period of the first spell timer (Earthquake); set at the first frame from the spells carried.")
        .Field("spell2Cooldown", &Sandwyrm::spell2Cooldown)
        .Doc("Period of the second spell timer (Acid Spray); set at the first frame when both spells are carried.")
        .Field("minionCooldown", &Sandwyrm::minionCooldown)
        .Doc("Battle seconds between Summon Minions at low health.")
        .Field("earthQuake", &Sandwyrm::earthQuake)
        .Doc("Effect of Earthquake; without it Earthquake never comes.")
        .Field("slimeSpray", &Sandwyrm::slimeSpray)
        .Doc("Effect of Acid Spray; without it Acid Spray never comes.")
        .Field("shadowBolt", &Sandwyrm::shadowBolt)
        .Doc("Homing bolt of Weakness.")
        .Field("buffSpell", &Sandwyrm::buffSpell)
        .Doc("Effect of Enrage.")
        .Field("creeper", &Sandwyrm::creeper)
        .Doc("Creeper template Summon Minions brings on.")
        .Field("evilSpawn", &Sandwyrm::evilSpawn)
        .Doc("Effect shown where each summoned creeper appears.");
}

namespace {
// The whole roster, entries 1-5 (1-10 in the ten-hero fight); a fallen hero takes nothing.
constexpr TargetRule kQuakeReach{TargetRule::Reach::Roster, TargetRule::TenMan::Controller,
                                 TargetRule::Standing::Present};
}  // namespace

// ---------------------------------------------------------------- timers

void Sandwyrm::StartAbilityTimers() {
    // The periods follow from the spells the wyrm carries; the template's are overwritten.
    if (earthQuake && slimeSpray) {
        // These periods must be settled before the draws below, which use them as upper bounds.
        spellCooldown = 7;
        spell2Cooldown = 4;
    } else if (earthQuake) {
        spellCooldown = 9;
    }
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, spellCooldown);
    spell2Timer = rng.Range(0.0f, spell2Cooldown);
    // Starts half a battle second short of full. As the timer moves only at low health, the first
    // summon is due half a battle second after health gets low: a cooldown of 12 starts at 11.5.
    minionTimer = minionCooldown - 0.5f;
}

void Sandwyrm::AdvanceAbilityTimers(float step) {
    if (earthQuake || slimeSpray) spellTimer += step;
    // The second timer moves only for a wyrm that carries both spells.
    if (earthQuake && slimeSpray) spell2Timer += step;
    if (lowHealth) minionTimer += step;
}

void Sandwyrm::Update() {
    // The enrage takes the whole frame step once a friend has fallen and the wyrm is free.
    if (friendHasDied && !enraged && !stunned && !Frozen()) {
        // This frame returns before the common turn, so the walking step and the choice of target
        // are done here.
        Transform& tr = gameObject()->transform;
        tr.SetPosition(Vector3::MoveTowards(tr.position(), targetPos, kWalkSpeed * world().deltaTime()));
        if (!target) target = PickTarget();
        if (GameObject* t = target.get()) playerHealth = t->GetComponent<PlayerCharHealth>();
        // Set before the routine starts, so Enrage comes once. While the wyrm is stunned or
        // frozen, friendHasDied simply stays set and the check repeats every frame.
        enraged = true;
        StartRoutine(Enrage());
        return;
    }
    EnemyTurn::Update();
}

// Stunned or not: a spell whose timer filled before the stun starts once the lock is free.
void Sandwyrm::TryAbilities() {
    // Without a target the timer stays full, and the cast follows once there is one.
    if (spellTimer >= spellCooldown && !Frozen() && target && earthQuake) {
        spellTimer = 0;
        StartRoutine(Weakness());
    }
    // No target is asked for here, and the timer is reset first. A cast that finds nobody
    // therefore costs a whole period.
    if (earthQuake && slimeSpray && spell2Timer >= spell2Cooldown && !Frozen()) {
        spell2Timer = 0;
        // The slot decides the spell, so two wyrms in different slots can complement each other:
        // slot 2 quakes, any other sprays.
        if (targetingSlot == 2)
            StartRoutine(EarthQuake());
        else
            StartRoutine(SlimeSpray());
    }
    if (minionTimer >= minionCooldown && !Frozen() && target) {
        minionTimer = 0;
        StartRoutine(SummonMinions());
    }
}

// ---------------------------------------------------------------- Weakness

int32_t Sandwyrm::WeaknessBoltDamage(int32_t heroLevel) const {
    // The ratio kind; a hero level below 1 counts as 1.
    const int32_t boltBase = RatioDamage(level, heroLevel, damage);
    // Half of the level-adjusted damage: 42 gives 21.
    return RoundToInt(0.5f * static_cast<float>(boltBase));
}

Routine Sandwyrm::Weakness() {
    // Picks afresh instead of keeping the current target. The choice is stored in the member, so
    // it stays the wyrm's target after the cast.
    target = PickTarget();
    if (!target) co_return;
    // Worked out for this hero's level before the wind-up, and not recalculated if the target
    // changes later.
    const int32_t boltDamage = WeaknessBoltDamage(HeroLevel(target.get(), level));
    BattleLock lock;
    co_await CastWindUp(lock, "Weakness");
    if (target && shadowBolt) {
        Animator* a = anim.get();
        if (a) a->SetTrigger("SpellCast");
        co_await Wait(0.5);
        if (!target) {
            if (a) a->SetTrigger("DoneCasting");
        } else {
            // Pins the hero for the rest of the cast, so bolt and debuff go to the same one even
            // if target changes in between.
            Ref<GameObject> victim = target;
            ThrowBolt(shadowBolt, 3.5f, 0.5f, victim.get(), boltDamage, true);
            co_await Wait(0.2);
            // The debuff lands now, whether or not the bolt has arrived.
            if (GameObject* v = victim.get())
                if (BuffManager* buffs = BuffManager::Of(*v))
                    StartRoutine(buffs->WeakenDebuff(kWeakenSeconds, v, kWeakenArmor));
            if (Animator* again = anim.get()) again->SetTrigger("DoneCasting");
        }
    }
    // Reached on every path after the wind-up, also when the target was lost or there is no bolt.
    ReleaseUnlessUlting(lock);
}

// ---------------------------------------------------------------- Earthquake

Routine Sandwyrm::EarthQuake() {
    // Fixed before the wind-up, so an Enrage bonus gained later does not change these ticks.
    const int32_t tick = Tick(damage, 0.1f);
    BattleLock lock;
    co_await QuakeWindUp(lock);
    if (!target || !earthQuake) {
        // Called off: the camera goes back to the player with the lock.
        EndAbilityAlways(lock);
        co_return;
    }
    if (Animator* a = anim.get()) a->SetBool("Dive", true);
    // Leaves the dive time to play before the effect and the blasts begin.
    co_await Wait(1.85);
    world().Instantiate(earthQuake);
    co_await QuakeBlasts(kQuakeReach, tick);
    if (Animator* a = anim.get()) a->SetBool("Dive", false);
    // The lock is kept for 2 more seconds after the dive flag is cleared.
    co_await Wait(2.0);
    lock.Release();  // also while the ultimate runs
}

// ---------------------------------------------------------------- Acid Spray

std::vector<int32_t> Sandwyrm::SprayAmounts(int32_t damage, bool rowOneFilled, bool rowTwoFilled) {
    // The foremost filled row takes the heavy share and the rows behind it take less. Damage 100
    // gives base 33, heavy 44 and light 22: {44, 33, 22} with row one filled, {0, 44, 33} with row
    // two in front, {0, 0, 44} with only row three. Heavy and light come from the already rounded
    // base.
    const int32_t base = RoundToInt(0.33f * static_cast<float>(damage));
    const int32_t heavy = RoundToInt(1.33f * static_cast<float>(base));
    const int32_t light = RoundToInt(0.66f * static_cast<float>(base));
    if (rowOneFilled) return {heavy, base, light};
    if (rowTwoFilled) return {0, heavy, base};
    return {0, 0, heavy};
}

// The lasting damage is the same for every row: 50 in total at damage 100.
int32_t Sandwyrm::SprayDotTotal(int32_t damage) { return RoundToInt(0.5f * static_cast<float>(damage)); }

void Sandwyrm::FindRowTargets() {
    // Cleared before the controller is looked up, so without one the rows are empty and not left
    // over from an earlier spray.
    rowOneTargets.clear();
    rowTwoTargets.clear();
    rowThreeTargets.clear();
    const GameController* gc = GameController::gameController.get();
    if (!gc) return;
    // Party slots 1 and 2 form row one, 3 to 6 row two and 7 to 10 row three. Empty slots and dead
    // heroes are left out, so a row of fallen heroes counts as empty.
    for (size_t i = 0; i < 10; ++i) {
        GameObject* hero = gc->partySlot(static_cast<int>(i) + 1).get();
        if (!hero || !IsStanding(*hero, TargetRule::Standing::NotDead)) continue;
        (i < 2 ? rowOneTargets : i < 6 ? rowTwoTargets : rowThreeTargets).push_back(hero);
    }
}

Routine Sandwyrm::SlimeSpray() {
    if (!target) co_return;
    BattleLock lock;
    BeginAbility(lock, "Acid Spray");
    PlaceCastingRing();
    if (GameObject* t = target.get()) Face(t->transform.position());
    co_await Wait(1.0);
    Transform& self = gameObject()->transform;
    const Quaternion facing = self.rotation();
    // The hero may be gone after the opening second. The lock is then given back before any
    // animation or effect starts.
    if (!target) {
        lock.Release();
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("SpellCast");
    co_await Wait(1.2);
    if (slimeSpray) world().Instantiate(slimeSpray, self.position(), self.rotation());
    co_await Wait(1.2);
    // Rows are gathered only when the spray lands. If row one has died during the cast, row two
    // takes the heavy share.
    FindRowTargets();
    const std::vector<int32_t> amounts = SprayAmounts(damage, !rowOneTargets.empty(), !rowTwoTargets.empty());
    // Same order as the amounts, since one index serves both.
    const std::vector<Ref<GameObject>>* rows[] = {&rowOneTargets, &rowTwoTargets, &rowThreeTargets};
    for (size_t r = 0; r < 3; ++r)
        for (const Ref<GameObject>& hero : *rows[r]) {
            GameObject* h = hero.get();
            // A hero can vanish while earlier ones are being hit; the Ref then reads as null.
            if (!h) continue;
            if (auto* health = h->GetComponent<PlayerCharHealth>()) health->TakeDamage(amounts[r], DamageType::Physical);
            // The damage over time reads the damage of this moment.
            const int32_t total = SprayDotTotal(damage);
            if (BuffManager* buffs = BuffManager::Of(*h)) StartRoutine(buffs->DamageOverTime(5, h, total));
        }
    co_await Wait(0.5);
    if (Animator* a = anim.get()) a->SetTrigger("DoneCasting");
    // Undoes any turning since the facing was stored, after the wyrm had turned to its target.
    self.SetRotation(facing);
    lock.Release();  // also while the ultimate runs
}

// ---------------------------------------------------------------- Summon Minions

Routine Sandwyrm::SummonMinions() {
    BattleLock lock;
    co_await CastWindUp(lock, "Summon Minions", 1.5);
    if (Animator* a = anim.get()) a->SetTrigger("Roar");
    co_await Wait(1.3);
    World& w = world();
    Random& rng = w.random();
    // Stops at once if there is no creeper template.
    for (int32_t i = 0; i < kSummons && creeper; ++i) {
        // x is a whole number from -4 to 3, both ends included, so two creepers can appear on the
        // same spot.
        const Vector3 at{static_cast<float>(rng.RangeInclusive(-4, 3)), 0.0f, 7.0f};
        // A level 10 wyrm brings creepers of level 7 to 12, drawn separately for each.
        const int32_t creeperLevel = rng.RangeInclusive(level - 3, level + 2);
        GameObject* c = w.Instantiate(creeper, at, TurnOf(creeper), nullptr,
                                      [creeperLevel](GameObject& made) {
                                          // Before its first frame, so its own scaling uses it.
                                          if (auto* unit = made.GetComponent<EnemyController>())
                                              unit->level = creeperLevel;
                                      });
        c->SetAsLastSibling();
        if (evilSpawn) {
            GameObject* burst = w.Instantiate(evilSpawn, at + gameObject()->transform.up() * 0.1f,
                                              Quaternion::Euler({-90.0f, 0.0f, 55.0f}));
            // The effect is removed 5 seconds after it appears, independently of its creeper.
            w.Destroy(burst, 5.0f);
        }
    }
    if (GameObject* o = w.FindWithTag("BattleManager"))
        if (auto* battle = o->GetComponent<BattleManager>()) {
            // Done after the loop, so the new units already exist when the manager is told about
            // them.
            battle->enemyCount += kSummons;
            battle->NewTargetsSpawned();
        }
    co_await Wait(0.8);
    co_await Wait(0.3);
    EndAbility(lock);
}

// ---------------------------------------------------------------- Enrage

Routine Sandwyrm::Enrage() {
    return SelfBuffCast("Enrage", buffSpell, {.trigger = "Roar"}, [this] { Buff(); });
}

void Sandwyrm::Buff() {
    // Taken from the damage before the raise: 100 gives a bonus of 50 and a new damage of 150. The
    // same figure is recorded as bonusDamage, so the two must stay equal.
    const int32_t bonus = RoundToInt(0.5f * static_cast<float>(damage));
    damage += bonus;
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) {
        buffs->bonusDamage = bonus;
        StartRoutine(buffs->Enrage(kEnrageSeconds, gameObject()));
    }
    swingTime = 1;
    // The bar's maximum has to follow swingTime, or it would no longer be full when the swing is
    // due.
    if (Slider* bar = timerSlider.get()) bar->maxValue = swingTime;
    boss_casts::TintFigure(*gameObject(), Color::red());
}

// ---------------------------------------------------------------- death

void Sandwyrm::SandWyrmDeath() {
    for (GameObject* e : world().FindGameObjectsWithTag("Enemy")) {
        // Skips the wyrm that is falling and anything already on its way out, so only living wyrms
        // are flagged.
        if (e == gameObject() || e->destroyPending()) continue;
        const auto* health = e->GetComponent<EnemyHealth>();
        if (health && health->dead) continue;  // fallen too, its body about to go
        // Only sets the flag; the other wyrm starts its Enrage from its own Update().
        if (auto* other = e->GetComponent<Sandwyrm>()) other->friendHasDied = true;
    }
}

void Sandwyrm::Downed() { SandWyrmDeath(); }
