#include "heroes/Paladin.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/MagicZone.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellRolls.hpp"
#include "core/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "heroes/HeroFields.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Paladin) {
    using P = Paladin;
    DescribeHeroFields(t);
    t.Field("holySwordMultiplier", &P::holySwordMultiplier)
        .Field("protectMultiplier", &P::protectMultiplier)
        .Field("magicBarrierMultiplier", &P::magicBarrierMultiplier)
        .Field("castingRing", &P::castingRing)
        .Field("magicZone", &P::magicZone)
        .Field("defendParticle", &P::defendParticle)
        .Field("defendSpell", &P::defendSpell)
        .Field("buffImage", &P::buffImage)
        .Field("comboText", &P::comboText)
        .Field("startArmor", &P::startArmor)
        .Field("stunDuration", &P::stunDuration)
        .Rpc("AutoAttackRPC", &P::AutoAttackRPC)
        .Rpc("HolySwordRPC", &P::HolySwordRPC)
        .Rpc("DefendRPC", &P::DefendRPC)
        .Rpc("MagicZoneRPC", &P::MagicZoneRPC);
}

void Paladin::Start() { FirstFrame(); }

void Paladin::Update() {
    // Out of combat the Paladin does nothing at all, not even walk.
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    Turn(rules);
}

Routine Paladin::AutoAttack(int32_t magnitude) { return MeleeAutoAttack(false, magnitude); }

void Paladin::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Paladin::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// ---------------------------------------------------------------- amounts

int32_t Paladin::HolySwordDamage(const GameObject* on) const {
    int32_t damage = RoundToInt(static_cast<float>(stats ? stats->damage : 0) * 1.25f * holySwordMultiplier);
    if (!on) return damage;
    int32_t starting = 0;
    int32_t current = 0;
    if (const auto* enemy = on->GetComponent<EnemyHealth>()) {
        starting = enemy->startingHealth;
        current = enemy->currentHealth;
    } else if (const auto* hero = on->GetComponent<PlayerCharHealth>()) {
        starting = hero->startingHealth;
        current = hero->currentHealth;
    } else {
        return damage;
    }
    // The execute bonus below 30% health, judged on the single-precision product.
    const float threshold = static_cast<float>(starting) * 0.3f;
    if (threshold > static_cast<float>(current)) damage = RoundToInt(static_cast<float>(damage) * 1.5f);
    return damage;
}

int32_t Paladin::BarrierAmount() const {
    const PlayerCharHealth* health = OwnHealth();
    return RoundToInt(static_cast<float>(health ? health->startingHealth : 0) / 2.5f * magicBarrierMultiplier);
}

int32_t Paladin::ProtectFirstBonus() const { return RoundToInt(protectMultiplier * protectMultiplier * 10.0f); }

int32_t Paladin::ProtectBuffBonus() const { return RoundToInt(protectMultiplier * protectMultiplier * 30.0f); }

// ---------------------------------------------------------------- spells

bool Paladin::StartSpell(int32_t spellID, std::vector<bool>, std::vector<float> multipliers) {
    switch (spellID) {
        case 26: StartRoutine(HolySword(std::move(multipliers))); return true;
        case 27: StartRoutine(Defend(std::move(multipliers))); return true;
        case 28: StartRoutine(MagicZone(std::move(multipliers))); return true;
        default: return false;
    }
}

void Paladin::HolySwordRPC(std::vector<float> multipliers) {
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(HolySword(std::move(multipliers)));
}

void Paladin::DefendRPC(std::vector<float> multipliers) {
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(Defend(std::move(multipliers)));
}

void Paladin::MagicZoneRPC(std::vector<float> multipliers) {
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(MagicZone(std::move(multipliers)));
}

Routine Paladin::HolySword(std::vector<float> multipliers) {
    Ref<Paladin> self = this;
    const int32_t damage = HolySwordDamage(target.get());
    const int32_t healing = damage / 2;
    GameController::frozen = true;
    Announce("Holy Sword");
    const bool combo = InComboWindow();
    if (combo && !Ulting()) FocusOn(gameObject());
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TemplateRotation(castingRing));
    if (combo) ComboMarker(comboText);
    co_await Wait(1.5);
    if (!self) co_return ReleaseWithoutHero();

    if (target) {
        PointCameraAt(target.get());
        targetPos = StepInPosition();
        co_await Wait(0.2);
        if (!self) co_return ReleaseWithoutHero();
        Fire("Attack");
        PlayVoiceClip(2);
        co_await Wait(0.3);
        if (!self) co_return ReleaseWithoutHero();
        GameObject* t = target.get();
        if (t) Strike(t, RoundToInt(Roll(multipliers, 0) * static_cast<float>(damage)));
        // The self-heal comes even when the target vanished during the swing.
        if (PlayerCharHealth* health = OwnHealth()) health->TakeDamage(-healing, DamageType::Healing);
        if (t) OnHitEffects(t);
        PlayEffectClip(2);
        co_await Wait(0.3);
        if (!self) co_return ReleaseWithoutHero();
    }

    if (target && combo) {
        targetPos = StepInPosition();
        Fire("Attack");
        co_await Wait(0.3);
        if (!self) co_return ReleaseWithoutHero();
        if (ComboHit(multipliers, 1)) OnHitEffects(target.get());
        PlayVoiceClip(2);
        swingTimer = 0.0f;
        co_await Wait(0.5);
        if (!self) co_return ReleaseWithoutHero();
    }
    targetPos = startPosition;
    gameObject()->transform.SetPosition(startPosition);
    co_await Wait(0.3);
    if (!self) co_return ReleaseWithoutHero();
    ReleaseLock();
}

bool Paladin::SwapToFront() {
    if (!OnlineBattle() || IsMine()) {
        GameObject* front = FirstPartyMemberAlive();
        if (!front || front == gameObject()) return false;
        TankSwap();
        return true;
    }
    GameObject* front = FirstPartyMemberAliveRemote();
    if (!front || front == gameObject()) return false;
    TankSwapAsEnemy(front);
    return true;
}

Routine Paladin::Defend(std::vector<float> multipliers) {
    Ref<Paladin> self = this;
    GameController::frozen = true;
    if (gameObject()->childCount() > 0)
        if (BuffManager* buffs = BuffManager::Of(*gameObject())) buffs->bonusArmor = ProtectFirstBonus();
    Announce("Protect");
    const bool combo = InComboWindow();
    if (combo) FocusOn(gameObject());
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TemplateRotation(castingRing),
           gameObject());
    if (target && combo) ComboMarker(comboText);
    co_await Wait(0.5);
    if (!self) co_return ReleaseWithoutHero();
    if (SwapToFront()) {
        co_await Wait(0.3);
        if (!self) co_return ReleaseWithoutHero();
    }
    Fire("Defend");
    co_await Wait(0.4);
    if (!self) co_return ReleaseWithoutHero();
    Transform& me = gameObject()->transform;
    Effect(defendSpell, me.position() + me.up() / 2.0f, me.rotation(), gameObject());
    GameController::frozen = true;
    co_await Wait(1.8);
    if (!self) co_return ReleaseWithoutHero();
    StartRoutine(Buff());
    PlayEffectClip(3);

    if (target && combo) {
        FocusOn(target.get());
        targetPos = StepInPosition();
        co_await Wait(0.2);
        if (!self) co_return ReleaseWithoutHero();
        Fire("Attack");
        co_await Wait(0.5);
        if (!self) co_return ReleaseWithoutHero();
        if (ComboHit(multipliers, 2)) OnHitEffects(target.get());
        swingTimer = 0.0f;
    }
    targetPos = startPosition;
    gameObject()->transform.SetPosition(startPosition);
    co_await Wait(0.4);
    if (!self) co_return ReleaseWithoutHero();
    ReleaseLock();
}

Routine Paladin::Buff() {
    Ref<GameObject> me = gameObject();
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) {
        // Stays for the battle: every later defend buff on the Paladin adds this much.
        buffs->bonusArmor = ProtectBuffBonus();
        StartRoutine(buffs->DefendBuff(2, me));
    }
    co_return;
}

Routine Paladin::MagicZone(std::vector<float> multipliers) {
    Ref<Paladin> self = this;
    GameController::frozen = true;
    int32_t shieldAmount = BarrierAmount();
    Announce("Magic Barrier");
    const bool combo = InComboWindow();
    if (combo) FocusOn(gameObject());
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TemplateRotation(castingRing),
           gameObject());
    if (target && combo) ComboMarker(comboText);
    co_await Wait(0.5);
    if (!self) co_return ReleaseWithoutHero();
    Fire("Defend");
    co_await Wait(0.4);
    if (!self) co_return ReleaseWithoutHero();

    // Only this side's standing barrier is taken over; the other side's stays theirs.
    if (::MagicZone* previous = ::MagicZone::ForSide(world(), *gameObject())) {
        shieldAmount += previous->currentHealth;
        previous->RemoveShield();
    }
    if (magicZone) {
        Ref<GameObject> caster = gameObject();
        const Vector3 at = magicZone.spec()->position;
        world().Instantiate(magicZone, at, gameObject()->transform.rotation(), nullptr, [&](GameObject& zone) {
            if (auto* z = zone.GetComponent<::MagicZone>()) {
                z->caster = caster;
                z->maxHealth = shieldAmount;
                z->currentHealth = shieldAmount;
            }
        });
    }
    PlayVoiceClip(2);
    GameController::frozen = true;
    co_await Wait(1.8);
    if (!self) co_return ReleaseWithoutHero();

    if (target && combo) {
        FocusOn(target.get());
        targetPos = StepInPosition();
        co_await Wait(0.2);
        if (!self) co_return ReleaseWithoutHero();
        Fire("Attack");
        co_await Wait(0.5);
        if (!self) co_return ReleaseWithoutHero();
        if (ComboHit(multipliers, 2)) OnHitEffects(target.get());
        swingTimer = 0.0f;
    }
    targetPos = startPosition;
    gameObject()->transform.SetPosition(startPosition);
    co_await Wait(0.4);
    if (!self) co_return ReleaseWithoutHero();
    ReleaseLock();
}

// ---------------------------------------------------------------- tank swap
// stub until effects' work lands: the shared tank swap of heroes/TankSwap.* replaces these
// bodies (the Paladin keeps the four operations and hands them on).

namespace {

// The formation pairs (front man's slot, caster's slot) whose list entries and bar frames are
// exchanged; other pairs exchange places only.
bool ListedPair(int front, int caster) {
    static const int pairs[][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 3}, {1, 4}, {2, 4}};
    for (const auto& p : pairs)
        if (p[0] == front && p[1] == caster) return true;
    return false;
}

int SlotOf(const std::vector<Ref<GameObject>>& list, const GameObject* unit) {
    for (size_t i = 1; i < list.size() && i <= 4; ++i)
        if (list[i].get() == unit) return static_cast<int>(i);
    return 0;
}

void ExchangePlaces(GameObject* a, GameObject* b) {
    auto* ua = a->GetComponent<BaseCharacterClass>();
    auto* ub = b->GetComponent<BaseCharacterClass>();
    const Vector3 pa = a->transform.position();
    const Vector3 pb = b->transform.position();
    if (ua) ua->startPosition = ua->targetPos = pb;
    if (ub) ub->startPosition = ub->targetPos = pa;
}

}  // namespace

GameObject* Paladin::FirstPartyMemberAlive() const {
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle) return nullptr;
    auto standing = [&](size_t k) -> GameObject* {
        if (k >= battle->party.size()) return nullptr;
        GameObject* hero = battle->party[k].get();
        if (!hero) return nullptr;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        return health && !health->dead ? hero : nullptr;
    };
    for (size_t k = 0; k < 5; ++k)
        if (GameObject* hero = standing(k)) return hero;
    if (battle->tenManBoss)
        for (size_t k = 5; k < 10; ++k)
            if (GameObject* hero = standing(k)) return hero;
    return nullptr;
}

GameObject* Paladin::FirstPartyMemberAliveRemote() const {
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle) return nullptr;
    const size_t last = battle->tenManBoss ? 10 : 5;
    for (size_t k = 0; k < last && k < battle->targets.size(); ++k)
        if (GameObject* unit = battle->targets[k].get()) return unit;
    return nullptr;
}

void Paladin::TankSwap() {
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    GameObject* front = FirstPartyMemberAlive();
    if (!battle || !front || front == gameObject()) return;
    const int m = SlotOf(battle->party, front);
    const int s = SlotOf(battle->party, gameObject());
    ExchangePlaces(front, gameObject());
    if (!ListedPair(m, s)) return;
    std::swap(battle->party[static_cast<size_t>(m)], battle->party[static_cast<size_t>(s)]);
    if (SpellBarManager* bar = spellMngr.get()) std::swap(bar->Frame(m), bar->Frame(s));
}

void Paladin::TankSwapAsEnemy(GameObject* frontMan) {
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle || !frontMan || frontMan == gameObject()) return;
    const int m = SlotOf(battle->targets, frontMan);
    const int s = SlotOf(battle->targets, gameObject());
    // Both peers see the two exchange places, whatever their slots.
    ExchangePlaces(frontMan, gameObject());
    if (ListedPair(m, s)) {
        battle->targets[static_cast<size_t>(m)] = gameObject();
        battle->targets[static_cast<size_t>(s)] = frontMan;
        if (auto* front = frontMan->GetComponent<BaseCharacterClass>()) front->targetable = false;
        targetable = true;
    }
    battle->target = {};
}
