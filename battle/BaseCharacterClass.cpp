/*
 * Holds the battle behaviour the hero classes share. Turn runs a hero's frame as seven numbered
 * steps, from walking and target choice to filling the swing timer and starting an attack, and the
 * rules passed in say which steps and checks apply. Online, the owner decides and sends the
 * attack, while other copies follow its state stream and check its calls before acting on them.
 * The attack routines take the battle lock, wait through the swing, strike whatever target is
 * still there and then give the lock back. Target choice for the computer's side and the on-hit
 * passives also live here.
 */
#include "battle/BaseCharacterClass.hpp"

#include "battle/SpellTable.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/CommonSpellsManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MathManager.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/HeroFields.hpp"
#include "core/UnitSound.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(BaseCharacterClass) { DescribeHeroFields(t); }

bool BaseCharacterClass::StartSpell(int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers) {
    return spelltable::Start(*this, spellID, std::move(crits), std::move(multipliers));
}

namespace {

// Units per second: step 1 of Turn multiplies it by the frame's time, so at 60 frames a second a
// hero covers about a third of a unit per frame.
constexpr float kWalkSpeed = 20.0f;

// Gives null both when no object carries the tag and when the object lacks the component, so
// callers must test the result.
template <class T>
T* ComponentOfTagged(World& world, const std::string& tag) {
    GameObject* holder = world.FindWithTag(tag);
    return holder ? holder->GetComponent<T>() : nullptr;
}

// A hero counts as standing while its hero component is enabled.
bool HeroStanding(GameObject* hero) {
    if (!hero) return false;
    auto* unit = hero->GetComponent<BaseCharacterClass>();
    return unit && unit->enabled();
}

}  // namespace

// ---------------------------------------------------------------- first frame and the cycle

void BaseCharacterClass::FirstFrame() {
    gameController = GameController::gameController;
    // Outside combat these three stay unset here. Turn then finds no battle to take a target from,
    // and GainAttackPoint has no bar to add to.
    if (GameController* gc = gameController.get(); gc && gc->inCombat) {
        spellAnnouncer = ComponentOfTagged<SpellAnnouncer>(world(), "SpellAnnouncer");
        spellMngr = ComponentOfTagged<SpellBarManager>(world(), "SpellBarManager");
        bm = ComponentOfTagged<BattleManager>(world(), "BattleManager");
    }
    anim = GetComponent<Animator>();
    stats = GetComponent<Character1Stats>();
    float swingTime = stats ? stats->swingTime : 0.0f;
    // Scattered, so the party's first attacks do not come together.
    swingTimer = world().random().Range(0.0f, swingTime);
    // The bar's scale is fixed here from the starting swing time. The full value is only a first
    // picture: step 7 of Turn replaces it with the real timer.
    if (Slider* bar = timerSlider.get(); bar && stats) {
        bar->maxValue = swingTime;
        bar->value = swingTime;
    }
    // The hero's home, which StepBack returns to. Setting targetPos to the same point keeps step 1
    // from walking the hero away before its first attack.
    startPosition = gameObject()->transform.position();
    targetPos = startPosition;
}

// A hold stops only steps 5 and 6, so a stunned hero still walks, follows the target and shows its
// bar. The endsWhenStunned rule is stricter and ends the whole turn.
bool BaseCharacterClass::HoldsSwing() { return stunned; }

// Does nothing by itself. Turn sets the timer to 0 before an attack starts, so with this body the
// swing simply begins to fill again.
void BaseCharacterClass::BeginAutoAttack(bool, int32_t) {}

// The order matters: the target is settled before its health is looked up and before the timer
// fills, and the bar comes last so that it shows a timer just reset. An early return in step 2 or
// 4 skips everything after it, the bar included.
void BaseCharacterClass::Turn(const TurnRules& rules) {
    GameController* gc = gameController.get();
    const bool inCombat = gc && gc->inCombat;
    // In combat every step runs. Outside it, a step whose bit is set in combatOnlySteps is
    // skipped.
    auto runs = [&](int step) { return inCombat || (rules.combatOnlySteps & Step(step)) == 0; };
    Transform& self = gameObject()->transform;
    const bool online = rules.onlineWhenRoomConnected ? RoomConnected() : OnlineBattle();

    // 1. Walk.
    if (runs(1)) self.SetPosition(Vector3::MoveTowards(self.position(), targetPos, kWalkSpeed * world().deltaTime()));

    // 2. Follow the battle's target.
    if (runs(2)) {
        BattleManager* battle = bm.get();
        if (!online) {
            // Copied on each run of this step, even when the battle has no target, so clearing the
            // battle's choice clears the hero's too.
            target = battle ? battle->target : Ref<GameObject>();
        } else if (!IsMine() && photonIDOfTarget != 0) {
            // The owner's choice, as its stream names it; a stale id leaves no target until the
            // next id arrives.
            target = ObjectOfView(photonIDOfTarget);
            // Ending here leaves the timer and bar untouched for this frame.
            if (!target && rules.endsWhenTargetUnknown) return;
        } else if (battle && battle->target) {
            // Taken by the owner, and by a copy whose stream has not named a target yet (id 0).
            // Unlike the offline branch, a battle without a target leaves the old one in place.
            // The id is stored because the stream sends ids, not objects.
            target = battle->target;
            photonIDOfTarget = ViewIdOf(battle->target.get());
        }
    }

    // 3. The target's enemy health (none for a hero); kept while there is no target.
    if (runs(3))
        if (GameObject* t = target.get()) enemyHealth = targetEnemyHealth_.Of(t);

    // 4. Stun and lock gate.
    bool hold = false;
    if (runs(4)) {
        if (rules.endsWhenStunned && stunned) return;
        if (rules.endsWhenFrozen && GameController::frozen) return;
        hold = HoldsSwing();
    }

    // Read again each turn, so a swing time changed during the battle counts from the next frame.
    const Character1Stats* statsNow = stats.get();
    float swingTime = statsNow ? statsNow->swingTime : 0.0f;
    // Steps 5 and 6 see the same target: nothing between them changes it.
    const bool hasTarget = static_cast<bool>(target);
    // 5. Fill the timer while there is a target and nothing holds the battle.
    if (runs(5) && !hold && !GameController::frozen && hasTarget)
        swingTimer += world().deltaTime() * GameController::battleSpeed;

    // 6. Start the attack. Most classes take one action at a time: a full timer waits for the
    // lock to be free (it can be full already when a target appears during another action).
    if (runs(6) && !hold && hasTarget && swingTimer >= swingTime &&
        (!rules.startWaitsForLock || !GameController::frozen)) {
        // Offline this machine decides for every hero. Online only the owner does, so a copy with
        // a full timer passes through this block without locking, rolling or sending.
        bool decides = !online || IsMine();
        // A non-owning copy never takes the lock: the owner's call starts the attack here.
        if (rules.locksWhenFull && decides) BattleLock::Freeze();
        bool crit = false;
        if (rules.rollsCrit && decides) {
            float roll = world().random().Range(0.0f, 1.0f);
            MathManager* math = MathManager::mm.get();
            crit = math && stats && math->IsCrit(stats->critChance, roll);
        }
        if (!online) {
            swingTimer = 0.0f;
            // A magnitude of 0 means none was rolled: the attack routines then use the hero's
            // damage statistic.
            BeginAutoAttack(crit, 0);
        } else if (IsMine()) {
            // Only the owner resets its timer here. A copy's timer goes back when the next stream
            // brings the owner's value.
            swingTimer = 0.0f;
            int32_t magnitude = 0;
            // The spread is rolled once by the owner and sent, so that all peers deal the same
            // amount. A damage of 50 gives a magnitude from 45 to 55.
            if (gc && gc->useRandomizedDamage && stats)
                magnitude = RoundToInt(world().random().Range(0.9f, 1.1f) * static_cast<float>(stats->damage));
            SendAutoAttack(rules.rollsCrit, crit, magnitude);
        }
    }

    // 7. The bar.
    if (runs(7))
        if (Slider* bar = timerSlider.get()) bar->value = swingTimer;
}

// ---------------------------------------------------------------- shared attack steps

Vector3 BaseCharacterClass::StepInPosition() const {
    // Without a target the hero keeps its present destination instead of walking to some default
    // point.
    GameObject* t = target.get();
    if (!t) return targetPos;
    Vector3 at = t->transform.position();
    // Step 3 keeps the last enemy health when the target goes, so it is used only if it belongs to
    // the present target. An enemy at z 5 with an attacking distance of 2 puts the hero at z 3.
    if (enemyHealth && enemyHealth->gameObject() == t) {
        float distance = 1.0f;
        if (auto* enemy = t->GetComponent<EnemyController>()) distance = enemy->attackingDistance;
        return at + Vector3(0, 0, -1) * distance;
    }
    // In a versus battle the heroes created by actor 2 stop on the far side of their target, at
    // +z. Everyone else stops one unit away at -z.
    if (VersusBattle() && CreatorActorNumber() == 2) return at + Vector3(0, 0, 1);
    return at + Vector3(0, 0, -1);
}

// True for the last 30 percent of the swing: with a swing time of 2 seconds it opens at 1.4.
// Without stats the swing time is 0, so the window is open.
bool BaseCharacterClass::InComboWindow() const {
    float swingTime = stats ? stats->swingTime : 0.0f;
    return swingTimer >= 0.7f * swingTime;
}

// One and a half times the damage in whole numbers, the half rounded down: 7 gives 7 + 3 = 10.
int32_t BaseCharacterClass::ComboDamage() const {
    int32_t d = stats ? stats->damage : 0;
    return d + d / 2;
}

// The camera goes back to manual only together with a real release. Resetting it while an ultimate
// runs would take the view away from that ultimate.
void BaseCharacterClass::ReleaseLock(BattleLock& lock) const {
    if (BattleLock::UltimateRuns()) {
        lock.HandOver();  // the ultimate releases lock and camera itself
        return;
    }
    lock.Release();
    if (MainCamera* camera = MainCamera::Find(world())) camera->cameraMode = CameraModes::Manual;
}

bool BaseCharacterClass::DealHit(GameObject* unit, int32_t amount, bool magic, bool crit) {
    return HitUnit(unit, amount, magic ? DamageType::Magic : DamageType::Physical, crit);
}

void BaseCharacterClass::GainAttackPoint() {
    if (SpellBarManager* bar = spellMngr.get()) bar->GainUltimatePoints(1);
}

void BaseCharacterClass::PlayVoice() {
    unit_sound::PlayVoice(*gameObject(), UnitClip::voiceSound1);
}

void BaseCharacterClass::PlayAttackSound() {
    unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound1);
}

void BaseCharacterClass::Trigger(const std::string& name) {
    if (Animator* a = anim.get()) a->SetTrigger(name);
}

// Only sets the destination; the walking is done by step 1 of Turn while this routine waits. At 20
// units per second the hero covers up to 4 units before the swing starts and 10 before the caller
// strikes.
Routine BaseCharacterClass::StepInAndSwing() {
    targetPos = StepInPosition();
    co_await Wait(0.2);
    Trigger("Attack");
    co_await Wait(0.3);
}

void BaseCharacterClass::StepBack() {
    // Both are needed: if only the position were set, the next Turn would walk the hero back
    // towards the enemy.
    targetPos = startPosition;
    gameObject()->transform.SetPosition(startPosition);
}

Routine BaseCharacterClass::MeleeAutoAttack(bool claimedCrit, int32_t magnitude) {
    // Checked before the lock is taken, so a refused call or a missing target leaves the battle's
    // lock alone.
    if (!AcceptsAutoAttack(claimedCrit, magnitude) || !target) co_return;
    // Called once for each accepted attack, because every remote call advances the count that the
    // roll is made from.
    const bool crit = ReceivedCrit(claimedCrit);
    BattleLock lock;
    lock.Take();
    co_await StepInAndSwing();
    // Read after the swing, so without a sent magnitude a change of damage during those waits
    // still counts. With a critical factor of 1.5, an amount of 40 becomes 60.
    int32_t amount = magnitude != 0 ? magnitude : (stats ? stats->damage : 0);
    if (crit) {
        float factor = MathManager::mm ? MathManager::mm->critDamageKnight : 1.0f;
        amount = RoundToInt(factor * static_cast<float>(amount));
    }
    PlayVoice();
    // The target may have left the field during the swing: then nothing is struck.
    if (GameObject* t = target.get()) {
        // The crit flag goes with a hit on an enemy only.
        DealHit(t, amount, false, crit);
        OnHitEffects(t);
    }
    // The point and the sound come even when the target left and nothing was struck.
    GainAttackPoint();
    PlayAttackSound();
    // The lock stays held through this wait and the step back, so a class that waits for the lock
    // cannot start its attack while this hero is out of place.
    co_await Wait(0.5);
    StepBack();
    lock.Release();
}

// The hero casts from where it stands and never deals a critical hit. Unlike the melee attack it
// also starts without a target, and it still plays its sounds and gains its point.
Routine BaseCharacterClass::MagicAutoAttack(int32_t magnitude, Prefab effect, float effectLift, bool onHitEffects) {
    if (!AcceptsAutoAttack(false, magnitude)) co_return;
    BattleLock lock;
    lock.Take();
    co_await Wait(0.2);
    Trigger("Attack");
    co_await Wait(0.3);
    // A target that is gone (or never was) takes no hit and shows no effect; the lock is
    // released all the same.
    if (GameObject* t = target.get()) {
        int32_t amount = magnitude != 0 ? magnitude : (stats ? stats->damage : 0);
        DealHit(t, amount, true, false);
        if (effect)
            world().Instantiate(effect, t->transform.position() + Vector3::up() * effectLift, t->transform.rotation());
    }
    PlayVoice();
    PlayAttackSound();
    // The target is fetched again because the hit above may have removed it.
    if (GameObject* t = target.get(); t && onHitEffects) OnHitEffects(t);
    GainAttackPoint();
    co_await Wait(0.3);
    lock.Release();
}

// ---------------------------------------------------------------- on-hit passives

FIELD_CHILD_CONTRACT(BuffManager, "statusText", "0", "Text");

// Each passive has its own flag, so one hit can set off several. The routines are started from the
// attacking hero, including the one that works on the target.
void BaseCharacterClass::OnHitEffects(GameObject* hitTarget) {
    if (!hitTarget) return;
    BuffManager* own = BuffManager::Of(*gameObject());
    if (dotOnHitEffect)
        if (BuffManager* theirs = BuffManager::Of(*hitTarget))
            StartRoutine(theirs->DamageOverTime(4, hitTarget, onHitEffectDamage));
    if (lightningEffect)
        if (CommonSpellsManager* shared = CommonSpellsManager::CSmanager.get())
            StartRoutine(shared->LightningOnHit(hitTarget, onHitEffectDamage, stats ? stats->currentLevel : 0));
    // The same routine as for the target, turned on the hero itself with an amount below zero.
    if (soothingEffect && own) StartRoutine(own->DamageOverTime(2, gameObject(), -10));
    if (stackAtkEffect) {
        // Nothing here takes the points back, so they add up: after ten hits a damage of 20 stands
        // at 30. The statistics rise even when there is no text to show.
        if (Character1Stats* s = stats.get()) {
            s->damage += 1;
            s->attackPower += 1;
        }
        if (own && own->statusText) {
            GameObject* shown = world().Instantiate(own->statusText, gameObject()->transform.position());
            if (auto* floating = shown->GetComponent<ScrollingBattleText>()) floating->comboText = true;
            // The label must be the text's first child, which the child contract above this method
            // declares.
            if (GameObject* first = shown->GetChild(0))
                if (Text* label = first->GetComponent<Text>()) {
                    label->text = "+ATK";
                    label->color = Color::white();
                }
        }
    }
}

// ---------------------------------------------------------------- versus and the computer's heroes

std::vector<Ref<GameObject>> BaseCharacterClass::Foes() const {
    // The two lists differ: in versus only standing heroes are included, while enemies are taken
    // by their tag alone, whatever their state.
    std::vector<Ref<GameObject>> out;
    if (VersusBattle()) {
        for (GameObject* hero : PvpEnemies()) out.push_back(hero);
    } else {
        for (GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) out.push_back(enemy);
    }
    return out;
}

std::vector<GameObject*> BaseCharacterClass::PvpEnemies() const {
    std::vector<GameObject*> out;
    // Sides are seen from this hero, not from this machine. For a hero owned here the foes are the
    // others' heroes; for a copy of another player's hero they are the ones owned here. A hero
    // without a view counts as owned here.
    const bool mine = IsMine();
    for (GameObject* hero : world().FindGameObjectsWithTag("Player")) {
        if (!HeroStanding(hero)) continue;
        auto* view = hero->GetComponent<NetworkView>();
        bool theirsIsMine = !view || view->IsMine();
        if (mine ? !theirsIsMine : theirsIsMine) out.push_back(hero);
    }
    return out;
}

GameObject* BaseCharacterClass::PickTarget() {
    BattleManager* battle = BattleManager::bm.get();
    if (battle && battle->tenManBoss) return PickTarget10Man();
    GameObject* slot[5] = {};
    bool alive[5] = {};
    for (int k = 0; k < 5; ++k) {
        if (!battle || static_cast<size_t>(k) >= battle->party.size()) continue;
        GameObject* hero = battle->party[static_cast<size_t>(k)].get();
        if (!hero) continue;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        slot[k] = hero;
        alive[k] = health && !health->dead && HeroStanding(hero);
    }
    // Rolled before the choice is known, so this path draws one random number per call whether or
    // not a pair is reached.
    const bool first = world().random().RangeInclusive(1, 2) == 1;
    auto pair = [&](int a, int b) -> GameObject* { return first ? slot[a] : slot[b]; };
    if (alive[0]) return slot[0];
    if (alive[1] && alive[2]) return pair(1, 2);
    if (alive[1] && alive[4]) return pair(1, 4);
    if (alive[2] && alive[3]) return pair(2, 3);
    if (alive[3] && alive[4]) return pair(3, 4);
    // Reached when no listed pair is complete, and takes the lowest slot: with only 1 and 3 alive
    // it picks 1, with only 2 and 4 it picks 2.
    for (int k = 1; k <= 4; ++k)
        if (alive[k]) return slot[k];
    return nullptr;
}

GameObject* BaseCharacterClass::PickTarget10Man() {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return nullptr;
    // A later group is considered only when nobody in the groups before it stands, so slots 0 and
    // 1 shield slots 2 to 5, and those shield 6 to 9.
    const int groups[3][2] = {{0, 2}, {2, 6}, {6, 10}};  // [first, end) of formation slots
    for (const auto& g : groups) {
        std::vector<GameObject*> members;
        for (int k = g[0]; k < g[1]; ++k) {
            if (static_cast<size_t>(k) >= battle->party.size()) break;
            GameObject* hero = battle->party[static_cast<size_t>(k)].get();
            if (HeroStanding(hero)) members.push_back(hero);
        }
        // The upper bound of this Range is not included, so the index stays inside the list. Each
        // standing member of the group is equally likely.
        if (!members.empty())
            return members[static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(members.size())))];
    }
    return nullptr;
}

// ---------------------------------------------------------------- hero state stream

std::string BaseCharacterClass::HeroStreamProblem(int32_t targetId, float timer, int32_t current, int32_t starting,
                                                  int32_t level, std::initializer_list<int32_t> values) const {
    // A target id (0 is none) names an object here (in a room, where ids are looked up); in a
    // versus battle not one of the sender's own side or of the scene.
    RoomClient& room = world().services().room();
    NetworkView* targetView = targetId != 0 ? room.FindView(targetId) : nullptr;
    if (targetId != 0 && !targetView && room.inRoom()) return "a target view " + std::to_string(targetId) + " that names nothing here";
    if (targetView && VersusBattle() &&
        (targetView->isSceneView() || targetView->ownerActorNumber() == RemoteSender(*this)))
        return "a target view " + std::to_string(targetId) + " of its own side";
    // Written as a negated range so that a NaN is refused too: every comparison with it is false,
    // and a plain test for below or above would let it through.
    if (!(timer >= 0.0f && timer <= kMaxStreamedSwingTimer)) return "a swing timer of " + std::to_string(timer);
    if (starting < 0 || starting > kMaxStreamedHealth) return "a maximum health of " + std::to_string(starting);
    // The maximum was checked just before, so passing here also bounds the present health by
    // kMaxStreamedHealth.
    if (current < 0 || current > starting)
        return "a health of " + std::to_string(current) + " against a maximum of " + std::to_string(starting);
    if (level < 0 || level > kMaxStreamedLevel) return "a level of " + std::to_string(level);
    for (int32_t v : values)
        if (v < 0 || v > kMaxStreamedStat) return "a statistic of " + std::to_string(v);
    // An empty text means that all values are acceptable; the caller tests for that.
    return "";
}

void BaseCharacterClass::OnSerializeView(ViewStream& stream, bool writing) {
    auto* health = GetComponent<PlayerCharHealth>();
    Character1Stats* s = stats ? stats.get() : GetComponent<Character1Stats>();
    if (!health || !s) return;
    // The class values of the first class found in the order Knight, Priest, Berserker, Mage.
    StreamedMultipliers found;
    for (BaseCharacterClass* hero : gameObject()->GetComponents<BaseCharacterClass>())
        if (StreamedMultipliers m = hero->StreamMultipliers(); m.first && (!found.first || m.order < found.order))
            found = m;
    float* first = found.first;
    float* second = found.second;
    // Sending and receiving must name the same values in the same order and types, so a field
    // added to one branch has to be added to the other.
    if (writing) {
        stream.Send(photonIDOfTarget);
        stream.Send(swingTimer);
        stream.Send(health->currentHealth);
        stream.Send(health->startingHealth);
        stream.Send(s->currentLevel);
        stream.Send(s->damage);
        stream.Send(s->attackPower);
        stream.Send(s->healing);
        stream.Send(s->armor);
        stream.Send(s->resistance);
        stream.Send(s->speed);
        if (first) {
            stream.Send(*first);
            stream.Send(*second);
        }
        return;
    }
    // A broken or short send, or one with a value no hero can have, leaves every field as it was.
    int32_t targetId = 0, current = 0, starting = 0, level = 0, damage = 0, power = 0, healing = 0, armor = 0,
            resistance = 0, speed = 0;
    float timer = 0, one = 0, two = 0;
    if (!stream.ReceiveAll(targetId, timer, current, starting, level, damage, power, healing, armor, resistance, speed))
        return;
    // If these two do not arrive, only the class values stay as they were; the rest of the state
    // is still checked and applied.
    bool classValues = first && stream.ReceiveAll(one, two);
    std::string bad = HeroStreamProblem(targetId, timer, current, starting, level, {damage, power, healing, armor, resistance, speed});
    if (bad.empty() && classValues && !(one >= 0.0f && one <= kMaxClassMultiplier && two >= 0.0f && two <= kMaxClassMultiplier))
        bad = "a class multiplier outside 0 to " + std::to_string(static_cast<int>(kMaxClassMultiplier));
    if (!bad.empty()) {
        RefuseRemote(*this, "the hero stream", bad);
        return;
    }
    // Assignments start only after all checks have passed, so a refused stream cannot leave the
    // hero with half of its new state.
    photonIDOfTarget = targetId;
    swingTimer = timer;
    health->currentHealth = current;
    health->startingHealth = starting;
    s->currentLevel = level;
    s->damage = damage;
    s->attackPower = power;
    s->healing = healing;
    s->armor = armor;
    s->resistance = resistance;
    s->speed = speed;
    if (classValues) {
        *first = one;
        *second = two;
    }
    if (Text* label = levelText.get()) label->text = std::to_string(s->currentLevel);
}

// ---------------------------------------------------------------- online

bool BaseCharacterClass::OnlineBattle() const {
    // FirstFrame sets bm only in combat, so the shared battle manager serves as a fallback for
    // calls that come before it or without it.
    BattleManager* battle = bm.get();
    if (!battle) battle = BattleManager::bm.get();
    return battle && (battle->pvpBattle || battle->coopBattle);
}

bool BaseCharacterClass::VersusBattle() const {
    BattleManager* battle = bm.get();
    if (!battle) battle = BattleManager::bm.get();
    return battle && battle->pvpBattle;
}

NetworkView* BaseCharacterClass::View() const { return GetComponent<NetworkView>(); }

bool BaseCharacterClass::RoomConnected() const { return world().services().room().connected(); }

// A hero without a view counts as its own machine's, so offline heroes pass the same ownership
// tests as online ones.
bool BaseCharacterClass::IsMine() const {
    NetworkView* view = View();
    return !view || view->IsMine();
}

int BaseCharacterClass::CreatorActorNumber() const {
    NetworkView* view = View();
    return view ? view->creatorActorNumber() : 0;
}

// 0 stands for no unit as well as for a unit without a view, and the stream reads 0 as no target.
int32_t BaseCharacterClass::ViewIdOf(GameObject* unit) {
    if (!unit) return 0;
    auto* view = unit->GetComponent<NetworkView>();
    return view ? view->viewId : 0;
}

GameObject* BaseCharacterClass::ObjectOfView(int32_t viewId) const {
    NetworkView* view = world().services().room().FindView(viewId);
    return view ? view->gameObject() : nullptr;
}

bool BaseCharacterClass::AcceptsAutoAttack(bool /*crit*/, int32_t magnitude) const {
    if (RemoteSender(*this) == 0) return true;
    // A negative damage counts as 0 here, so the upper limit below never falls under 1.
    const int32_t damage = stats ? std::max(stats->damage, 0) : 0;
    // The owner rolls 0.9 to 1.1 times its damage; a fifth on top covers a buff or a stacked
    // point that has not reached this peer's copy yet.
    const int64_t top = static_cast<int64_t>(damage) + (static_cast<int64_t>(damage) * 3 + 9) / 10 + 1;
    // With a damage of 50 the limit is 50 + 15 + 1 = 66, which is a fifth above the highest roll
    // of 55. A magnitude of 0 passes, since it asks for the damage statistic.
    if (magnitude < 0 || magnitude > top)
        return RefuseRemote(*this, "AutoAttackRPC",
                            "a magnitude of " + std::to_string(magnitude) + " (this hero deals 0 to " +
                                std::to_string(top) + ")");
    return true;
}

// A local attack keeps its flag. For a remote one the flag is ignored and the count goes up before
// use, so the first attack received is number 1.
bool BaseCharacterClass::ReceivedCrit(bool claimed) {
    if (RemoteSender(*this) == 0) return claimed;
    // The sender's flag is its own say: every peer rolls instead, from the view and the count of
    // attacks it has received, which are the same everywhere since the calls come in one order.
    uint64_t x = (static_cast<uint64_t>(static_cast<uint32_t>(ViewIdOf(gameObject()))) << 32) ^ ++attacksReceived_;
    // These steps mix the bits (the SplitMix64 finisher), so that neighbouring counts give
    // unrelated rolls. The constants and shifts must be the same on every peer, or their crits
    // would differ.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    // The top 24 bits fit a float exactly, so the roll is at least 0 and always below 1: a value
    // of 2 to the 23rd gives 0.5.
    const float roll = static_cast<float>(x >> 40) / static_cast<float>(1u << 24);
    MathManager* math = MathManager::mm.get();
    return math && stats && math->IsCrit(stats->critChance, roll);
}

bool BaseCharacterClass::AcceptsRemoteCast(int32_t spellID, const std::string& call, float coolDown) {
    if (RemoteSender(*this) == 0) return true;
    const float factor = stats ? spelltable::SpeedFactor(stats->speed, stats->baseSpeed) : 1.0f;
    const float battle = GameController::battleSpeed;
    const float speed = std::max(battle, 1.0f);
    // Half the expected cooldown is enough, which leaves room for calls that arrive bunched
    // together. A cooldown of 10 seconds with a factor of 1 at battle speed 2 gives 0.5 * 10 / 2 =
    // 2.5 seconds.
    const double least = 0.5 * static_cast<double>(coolDown * factor / speed);
    const double now = world().time();
    // A spell's first cast has no entry and passes. A refused cast does not touch the stored time,
    // so the wait is still counted from the last accepted one.
    if (auto it = remoteCastAt_.find(spellID); it != remoteCastAt_.end() && now - it->second < least)
        return RefuseRemote(*this, call,
                            "cast again after " + std::to_string(now - it->second) + " s, inside its cooldown");
    remoteCastAt_[spellID] = now;
    return true;
}

void BaseCharacterClass::SendAutoAttack(bool withCrit, bool crit, int32_t magnitude) {
    NetworkView* view = View();
    if (!view) {
        // A hero without a view has no peers: play the attack here.
        BeginAutoAttack(crit, magnitude);
        return;
    }
    // The argument list follows the class's rules: with rollsCrit the call carries the flag and
    // the magnitude, otherwise the magnitude alone. The receiving AutoAttackRPC has to take the
    // same arguments.
    if (withCrit)
        view->Rpc("AutoAttackRPC", crit, magnitude);
    else
        view->Rpc("AutoAttackRPC", magnitude);
}
