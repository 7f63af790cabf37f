/*
 * Keeps one unit's health from hit to death to revival. TakeDamage reduces a hit, lets the magic
 * barrier take its share, clamps the health and shows the number. It ends an enemy-tagged unit at
 * once, but leaves a hero at 0 for Update to fell once GameController::frozen clears. Online, the
 * owning peer's Update sends DeathRPC, and each copy then runs Death when its own health or recoil
 * flag allows. Death and UnDeath mirror each other: both use SetFighting, the shared count of
 * priest resurrections and the spell bar. The enemy death steps are passed on to enemy_death.
 */
#include "battle/PlayerCharHealth.hpp"
#include "battle/PassiveBuffDisplay.hpp"
#include "core/HeroClasses.hpp"
#include "core/SceneIndex.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/LootManager.hpp"
#include "battle/MagicZone.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "battle/Simulator.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyDeath.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/ResurrectingHero.hpp"
#include "core/UnitSound.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

// The strings given to Rpc are the names a network call is matched by, so "DeathRPC" here and in
// Update must stay equal. The loot, dialogue and death-scene fields are inherited, but are
// registered through this class so that they can be set on an enemy-tagged carrier.
REGISTER_COMPONENT(PlayerCharHealth) {
    using P = PlayerCharHealth;
    t.Field("startingHealth", &P::startingHealth, {1, 100000000})
            .Doc("The unit's maximum health; hits and heals keep current health between 0 and this.")
        .Field("currentHealth", &P::currentHealth)
            .Doc("The unit's health now, filled to startingHealth when the unit starts; the unit goes down at 0.")
        .Field("healthSlider", &P::healthSlider).Doc("The health bar that follows current health over maximum health.")
        .Field("battleText", &P::battleText)
            .Doc("Floating battle text template that rises from the unit with each hit or heal amount.")
        .Field("experiencePoints", &P::experiencePoints, {0, 100000000})
            .Doc("On an enemy-tagged unit: experience its death grants, set by the unit's level scaling.")
        .Field("goldToDrop", &P::goldToDrop, {0, 1000000}).Doc("On an enemy-tagged unit: gold its death grants.")
        .Field("lootChance", &P::lootChance, {0, 100})
            .Doc("On an enemy-tagged unit: chance in percent, per try, that its death drops an item.")
        .Field("drops", &P::drops).Doc("On an enemy-tagged unit: the item templates a drop is picked from.")
        .Field("bossDrops", &P::bossDrops)
            .Doc("On an enemy-tagged unit: extra loot tries; a death makes this many plus one.")
        .Field("hasDialogue", &P::hasDialogue)
            .Doc("On an enemy-tagged unit: its death pauses for a line of the story scene storyStage.")
        .Field("storyStage", &P::storyStage).Doc("The story scene whose line the death shows when hasDialogue is on.")
        .Field("hasTransformation", &P::hasTransformation)
            .Doc("On an enemy-tagged unit: its death hands over to the unit's transformation instead of ending it.")
        .Field("cinematicDeath", &P::cinematicDeath)
            .Doc("On an enemy-tagged unit: its death ends the fight with a boss death scene.")
        .Field("tallEnemy", &P::tallEnemy).Doc("The target cursor stands higher over this unit.")
        .Field("useDeathAnimation", &P::useDeathAnimation)
            .Doc("The body stays and plays its death animation instead of vanishing.")
        .Field("sandWyrm", &P::sandWyrm)
            .Doc("A cinematic death of this unit leaves the heroes in place instead of sending them home.")
        .Field("deathEffect", &P::deathEffect).Doc("Effect template spawned where the unit dies.")
        .Rpc("DeathRPC", &P::DeathRPC)
        .Rpc("UnDeathRPC", &P::UnDeathRPC);
}

namespace {
// A hero's statistics, class component and collider go off at its death and on again at its
// revival. Neither a fallen nor a revived hero is stunned: the stun ends with its other
// effects, and a revived hero acts again.
void SetFighting(PlayerCharHealth& health, bool on) {
    // This health component itself is not switched off, so Update keeps running on a fallen hero
    // and its bar stays current. It also means that a revival does not pass through OnEnable,
    // which would refill the health.
    if (Character1Stats* s = health.stats.get()) s->SetEnabled(on);
    if (auto* hero = health.GetComponent<BaseCharacterClass>()) {
        hero->stunned = false;
        hero->SetEnabled(on);
    }
    if (auto* body = health.GetComponent<Collider>()) body->SetEnabled(on);
}
}  // namespace

// ---------------------------------------------------------------- hooks

void PlayerCharHealth::OnEnable() {
    // Enabling the component resets the unit to standing and full health. The references are
    // fetched again in Start.
    stats = GetComponent<Character1Stats>();
    anim = GetComponent<Animator>();
    dead = false;
    currentHealth = startingHealth;
    SetHealthSlider();
}

void PlayerCharHealth::Start() {
    World& w = world();
    scene = w.activeSceneIndex();
    GameController* gc = GameController::gameController.get();
    // Outside combat the health canvas is hidden. A scene without a GameController counts as
    // outside combat too.
    if (scene == scenes::kMainMenu || !gc || !gc->inCombat) MenuMode();
    stats = GetComponent<Character1Stats>();
    anim = GetComponent<Animator>();
    dead = false;
    // Health carried over from the explore mode is put back by the wave set-up.
    const PartyManager* pm = PartyManager::pm.get();
    const bool carriedOver = gc && gc->useExploreMode && pm && !pm->partyHealth.empty();
    // Start comes after OnEnable, so a refill here would overwrite carried-over health that had
    // been put back in between. Without explore mode, or with an empty partyHealth, the unit
    // starts full.
    if (!carriedOver) currentHealth = startingHealth;
    SetHealthSlider();
    // The tag is read once here, and Armor, Resistance and the death branch of TakeDamage rely on
    // the stored flag. Retagging a unit later does not change which of these paths it takes.
    enemy = gameObject()->tag == "Enemy";
    if (BattleManager::bm) lootManager = LootManager::Find(w);
}

// With no BattleManager the unit counts as offline, and Update then calls Death directly without a
// network call.
bool PlayerCharHealth::Online() const {
    const BattleManager* bm = BattleManager::bm.get();
    return bm && (bm->pvpBattle || bm->coopBattle);
}

// Waiting for an unfrozen frame gives a hero at 0 a chance: a heal that lands while the action
// still runs lifts it above 0 and it stays up, unless suicide is set. Death sets dead, which
// closes this branch until the hero is revived.
void PlayerCharHealth::Update() {
    // A hero brought to 0 while an action holds the battle goes down in the first free frame.
    if (!GameController::frozen && !dead && (suicide || currentHealth <= 0)) {
        if (!Online()) {
            Death();
        } else if (auto* view = GetComponent<NetworkView>(); view && view->IsMine()) {
            // Only the owner decides; every peer, this one included, runs the death. The hero's
            // numbers go just before the call, so every copy is at 0 when the call arrives.
            world().services().room().SendStreamNow(*view);
            view->Rpc("DeathRPC");
        } else if (deathReported_) {
            // The owner's report came before this copy was down; now it is.
            Death();
        }
    }
    // Both ends of the bar are rewritten every frame, so a change made to startingHealth or
    // currentHealth outside TakeDamage still reaches the bar.
    if (Slider* bar = healthSlider.get()) {
        bar->maxValue = static_cast<float>(startingHealth);
        bar->value = static_cast<float>(currentHealth);
    }
    UpdateSwingBar();
}

// Copies the swing time into the bar's maximum each frame, so a change of swingTime rescales the
// bar. The class component is looked up by characterName, and a unit without statistics or such a
// component is skipped.
void PlayerCharHealth::UpdateSwingBar() {
    const Character1Stats* s = stats.get();
    if (!s) return;
    BaseCharacterClass* hero = swingHero_.Of(*gameObject(), s->characterName);
    if (!hero) return;
    if (Slider* bar = hero->timerSlider.get()) bar->maxValue = s->swingTime;
}

// ---------------------------------------------------------------- damage

int32_t PlayerCharHealth::Reduce(int32_t amount, DamageType type, int32_t armor, int32_t resist) {
    // Each point of armour removes 0.66 % and each point of resistance 0.33 %. A physical hit of
    // 100 on 50 armour gives 100 * 0.67 = 67, and a magic hit of 100 needs 100 resistance for the
    // same 67. From 152 armour or 304 resistance the factor is negative, and the floor of 1
    // decides the result.
    const float x = static_cast<float>(amount);
    switch (type) {
        case DamageType::Physical:
        case DamageType::Berserk:
            return std::max(1, RoundToInt((static_cast<float>(armor) * -0.0066f + 1.0f) * x));
        case DamageType::Magic:
            return std::max(1, RoundToInt((1.0f - static_cast<float>(resist) * 0.0033f) * x));
        default:
            // Other types, healing among them, pass unchanged. The floor of 1 must not reach them,
            // because it would turn a heal of -50 into a hit of 1.
            return amount;
    }
}

int32_t PlayerCharHealth::Armor() const {
    // An enemy-tagged unit takes its armour from the EnemyController and falls back to the hero
    // statistics when it has none. With neither, the 0 returned means the hit is not reduced.
    if (enemy)
        if (const auto* ec = GetComponent<EnemyController>()) return ec->armor;
    const Character1Stats* s = stats.get();
    return s ? s->armor : 0;
}

int32_t PlayerCharHealth::Resistance() const {
    // Follows the same order of sources as Armor, with 0 meaning that magic lands in full.
    if (enemy)
        if (const auto* ec = GetComponent<EnemyController>()) return ec->resist;
    const Character1Stats* s = stats.get();
    return s ? s->resistance : 0;
}

void PlayerCharHealth::TakeDamage(int32_t amount, DamageType type) {
    // A fallen unit takes neither hits nor heals, so a reviver has to call UnDeath before healing
    // through this method.
    if (dead) return;
    World& w = world();
    const GameController* gc = GameController::gameController.get();
    const BattleManager* bm = BattleManager::bm.get();
    // The spread is rolled before armour and resistance, and applies to heals as well: 100 becomes
    // 90 to 110, and -50 becomes -45 to -55. PvP battles skip it, while co-op battles keep it.
    if (!(bm && bm->pvpBattle) && gc && gc->useRandomizedDamage)
        amount = RoundToInt(w.random().Range(0.9f, 1.1f) * static_cast<float>(amount));

    bool showText = true;
    switch (type) {
        case DamageType::Physical:
            amount = Reduce(amount, type, Armor(), 0);
            currentHealth -= amount;
            break;
        case DamageType::Berserk: {
            // The recoil always meets the hero's own armour.
            const Character1Stats* s = stats.get();
            amount = Reduce(amount, type, s ? s->armor : 0, 0);
            // Tested on the raw difference, before the clamp below. With 10 health and a recoil of
            // 15 the flag is set, and a heal to 20 before the next free frame no longer saves the
            // hero.
            if (currentHealth - amount <= 0) suicide = true;
            currentHealth -= amount;
            break;
        }
        case DamageType::Magic: {
            // Resistance is applied before the barrier, so the barrier only has to absorb the
            // already reduced amount.
            amount = Reduce(amount, type, 0, Resistance());
            MagicZone* zone = magicShielded ? MagicZone::ForSide(w, *gameObject()) : nullptr;
            if (!zone) {
                currentHealth -= amount;
                break;
            }
            // The shield strength is read before the zone takes the hit, because the remainder is
            // measured against it. A hit of 50 on a shield of 30 leaves 20 for the hero. A hit of
            // 20 leaves -10, which max turns into no loss, and shows 20 as absorbed.
            const int32_t shield = zone->currentHealth;
            if (amount < shield)
                if (ScrollingBattleText* text = ScrollingBattleText::Spawn(battleText, *gameObject())) {
                    text->hitAmount = amount;
                    text->absorb = true;
                }
            zone->TakeDamage(amount);
            const int32_t rest = amount - shield;
            currentHealth -= std::max(rest, 0);
            if (rest >= 1) {
                // From here amount means what got through, so the floating number and the
                // simulator's meter count 20 in the example above and not 50.
                amount = rest;
            } else {
                amount = 0;
                showText = false;
            }
            break;
        }
        default:
            currentHealth -= amount;
            break;
    }

    if (showText)
        if (ScrollingBattleText* text = ScrollingBattleText::Spawn(battleText, *gameObject())) text->hitAmount = amount;
    // The damage meter of the simulator counts the hits on enemy-side units that carry hero
    // health too.
    if (gameObject()->tag == "Enemy") SimulatorManager::AddDamage(w, amount);

    // Cuts off overkill and overhealing: 90 of 100 health healed by 30 ends at 100. The inner max
    // keeps the upper bound from dropping below 0, since std::clamp requires ordered bounds.
    currentHealth = std::clamp(currentHealth, 0, std::max(startingHealth, 0));
    if (Slider* bar = healthSlider.get()) bar->value = static_cast<float>(currentHealth);

    if (currentHealth > 0) {
        if (Animator* a = anim.get()) a->SetTrigger("Hit");
        return;
    }
    unit_sound::PlayVoice(*gameObject(), UnitClip::deathSound);
    // Has to come before the EnemyDeath call, so that the death sequence starts with the unit at 1
    // health when its dialogue holds it up.
    if (enemy_death::DialogueHoldsHealth(*this)) currentHealth = 1;
    // A hero's own death waits for the per-frame check; an enemy carrier dies at once.
    if (enemy) EnemyDeath();
}

// ---------------------------------------------------------------- death and revive

// A unit's health frame is its child 2; the status-effect slots sit under the frame's child 0.
CHILD_CONTRACT(PlayerCharHealth, "2/0", "BuffManager");

// Runs at most once per fall, because dead turns repeated calls away. It leaves currentHealth and
// suicide as they are.
void PlayerCharHealth::Death() {
    if (dead) return;
    World& w = world();
    if (Animator* a = anim.get()) a->SetTrigger("Death");
    // Each step down the hierarchy is checked, so a unit without this child layout just skips
    // clearing its effects.
    if (GameObject* frame = gameObject()->GetChild(2))
        if (GameObject* first = frame->GetChild(0))
            if (auto* buffs = first->GetComponentInChildren<BuffManager>(true)) buffs->KillAllBuffs();
    BattleManager* bm = BattleManager::bm.get();
    // A fallen priest's own resurrection is withdrawn before the count is tested. With two priests
    // able to resurrect, the fall of one leaves 1 and the other is asked; with a single priest the
    // count drops to 0 and nobody is.
    if (auto* priest = GetComponent<ResurrectingHero>(); priest && priest->canStillRessurect && bm)
        bm->priestRessurectionsAvailable -= 1;
    // With resurrections left, the party's aura display hands one to a living priest.
    if (bm && bm->priestRessurectionsAvailable >= 1)
        if (auto* auras = bm->gameObject()->GetComponentInChildren<PassiveBuffDisplay>(true)) auras->Ressurect();
    dead = true;
    // Clears an early report from the owner. Left set, it would let this copy fall after a later
    // revival without a new report.
    deathReported_ = false;
    if (GameController* gc = GameController::gameController.get()) gc->PlayerDeath();
    SetFighting(*this, false);
    if (GameObject* bar = w.FindWithTag("SpellBarManager"))
        if (auto* spells = bar->GetComponent<SpellBarManager>()) spells->CharacterDeath();
    StartRoutine(HideHealthBar());
}

void PlayerCharHealth::DeathRPC() {
    // Another peer reports its hero down: the copy here must be at 0 as well (or under a Berserk
    // recoil that fells it anyway). A report that comes too early is refused and remembered, and
    // the copy falls here once its own health reaches 0.
    RoomClient& room = world().services().room();
    // Only a call from another peer can be refused; the local player's own goes straight to Death.
    // If the report arrives while this copy has 12 health, it is remembered, and once a later hit
    // brings the copy to 0 Update calls Death.
    if (int sender = RemoteSender(*this);
        sender != 0 && sender != room.localActorNumber() && !dead && !suicide && currentHealth > 0) {
        deathReported_ = true;
        return (void)RefuseRemote(*this, "DeathRPC",
                                  "the hero has " + std::to_string(currentHealth) + " health on this peer");
    }
    Death();
}

// Health is not touched here, so it must be above 0 and suicide cleared before the next unfrozen
// frame. Otherwise Update fells the hero again at once.
void PlayerCharHealth::UnDeath() {
    if (!dead) return;
    World& w = world();
    if (Animator* a = anim.get()) a->SetTrigger("Revive");
    // Gives back what Death subtracted: a revived priest that can still resurrect counts again.
    // Both places test the same flag, which keeps the count balanced.
    if (auto* priest = GetComponent<ResurrectingHero>(); priest && priest->canStillRessurect)
        if (GameObject* o = w.FindWithTag("BattleManager"))
            if (auto* bm = o->GetComponent<BattleManager>()) bm->priestRessurectionsAvailable += 1;
    dead = false;
    SetFighting(*this, true);
    if (GameObject* bar = w.FindWithTag("SpellBarManager"))
        if (auto* spells = bar->GetComponent<SpellBarManager>()) {
            spells->SpawnButtonsBarOne();
            spells->SpawnButtonsBarTwo();
        }
    StartRoutine(ShowHealthBar());
}

void PlayerCharHealth::UnDeathRPC() {
    // A fallen hero rises only through a Priest of its own side that is casting the resurrection.
    if (int sender = RemoteSender(*this); sender != 0) {
        bool granted = false;
        // TakeRevive is asked last, only of priests the sender owns, and the loop stops at the
        // first yes, so one call uses at most one grant. A call without a remote sender skips this
        // check.
        for (ResurrectingHero* priest : world().FindObjectsOfType<ResurrectingHero>())
            if (auto* view = priest->GetComponent<NetworkView>();
                view && view->ownerActorNumber() == sender && priest->TakeRevive()) {
                granted = true;
                break;
            }
        if (!granted) return (void)RefuseRemote(*this, "UnDeathRPC", "no Priest of that side is resurrecting");
    }
    UnDeath();
}

void PlayerCharHealth::EnemyDeath() { enemy_death::Run(*this); }

void PlayerCharHealth::DropLoot() { enemy_death::DropLoot(*this); }

void PlayerCharHealth::CheckForAchievements() { enemy_death::CheckForAchievements(*this); }

Routine PlayerCharHealth::WaitAndShowDialogue() {
    // The routine runs on over several frames, so it gets a Ref, which can be tested for a unit
    // that has gone, instead of a bare pointer.
    return enemy_death::WaitAndShowDialogue(Ref<PlayerCharHealth>(this));
}

// ---------------------------------------------------------------- health bar

Routine PlayerCharHealth::HideHealthBar() {
    // Hiding and showing wait equally long, which keeps them in order. A death at 0 s and a
    // revival at 1 s hide the bar at 2 s and show it again at 3 s.
    co_await Wait(2.0);
    if (Canvas* c = enemy_death::HealthCanvas(*gameObject())) c->SetEnabled(false);
}

Routine PlayerCharHealth::ShowHealthBar() {
    co_await Wait(2.0);
    if (Canvas* c = enemy_death::HealthCanvas(*gameObject())) c->SetEnabled(true);
}

void PlayerCharHealth::MenuMode() {
    if (Canvas* c = enemy_death::HealthCanvas(*gameObject())) c->SetEnabled(false);
}

void PlayerCharHealth::SetHealthSlider() {
    // Draws a full bar whatever currentHealth is; the next Update writes the actual value.
    if (Slider* bar = healthSlider.get()) {
        bar->maxValue = static_cast<float>(startingHealth);
        bar->value = static_cast<float>(startingHealth);
    }
}

// ---------------------------------------------------------------- routing a hit

bool HitUnit(GameObject* unit, int32_t amount, DamageType type, bool crit) {
    if (!unit || unit->destroyPending()) return false;
    // EnemyHealth wins when a unit carries both components, and only it receives the crit flag.
    // True means that a health component was found, not that health was lost: a fallen hero
    // ignores the hit and still gives true.
    if (auto* enemyHealth = unit->GetComponent<EnemyHealth>()) {
        enemyHealth->TakeDamage(amount, type, crit);
        return true;
    }
    if (auto* heroHealth = unit->GetComponent<PlayerCharHealth>()) {
        heroHealth->TakeDamage(amount, type);
        return true;
    }
    return false;
}
