/*
 * Runs a target that can be stunned but starts no attack: its Update does not call the inherited
 * one and only moves the object, times the stun and feeds the timer bar. Start works out the level
 * from the party before it calls GainLevels, which chooses by that level between the inherited
 * scaling and the template's values. Stunned sets the flag that Update later clears.
 */
#include "enemies/TrainingDummy.hpp"

#include "battle/BattleManager.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(PracticeDummy) {
    DescribeEnemyTurn(t);
    t.Field("stunnedText", &PracticeDummy::stunnedText)
        .Doc("Floating text shown when the dummy is stunned.")
        .Field("stunDuration", &PracticeDummy::stunDuration)
        .Doc("How long the dummy keeps a stun by its own clock, in battle seconds.");
}

// Objects tagged Player that have no Character1Stats add no level but still count in the divisor.
// Levels 10, 7 and 5 give 22 / 3 = 7.
int32_t PracticeDummy::PartyAverageLevel(const World& world) {
    const std::vector<GameObject*> heroes = world.FindGameObjectsWithTag("Player");
    int32_t sum = 0;
    int32_t count = 0;
    for (GameObject* h : heroes) {
        ++count;
        if (const auto* stats = h->GetComponent<Character1Stats>()) sum += stats->currentLevel;
    }
    if (count == 0 || sum == 0) return 0;
    return sum / count;
}

void PracticeDummy::Start() {
    World& w = world();
    LinkToBattle(gameObject()->transform.position());
    if (attackingDistance == 0) attackingDistance = 1;
    swingTimer = 0;
    stunTimer = 0;
    // The party's average level replaces the one the wave spawner gave.
    level = PartyAverageLevel(w);
    GainLevels();
}

void PracticeDummy::GainLevels() {
    if (level > 0) {
        EnemyTurn::GainLevels();
        return;
    }
    // Without heroes: the template's values, no experience.
    level = 0;
    damage = baseDamage;
    armor = baseArmor;
    if (auto* health = GetComponent<EnemyHealth>()) {
        health->currentHealth = health->startingHealth;
        health->experiencePoints = 0;
        ShowLevel();
        health->SetHealthSlider();
    } else {
        ShowLevel();
    }
}

void PracticeDummy::Update() {
    Transform& tr = gameObject()->transform;
    // Movement uses the world's frame time and does not ask Frozen, unlike the stun clock below.
    tr.SetPosition(Vector3::MoveTowards(tr.position(), targetPos, kWalkSpeed * world().deltaTime()));
    if (stunned) {
        // The stun clock stands still while the battle is frozen, so a freeze lengthens the stun.
        // The test below is strict: the stun ends on the first step that takes the clock past
        // stunDuration.
        if (!Frozen()) stunTimer += BattleStep();
        // Its own clock ends the stun, whatever the effect's duration.
        if (stunTimer > stunDuration) {
            stunned = false;
            if (Animator* a = anim.get()) a->SetBool("Stunned", false);
            stunTimer = 0;
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = swingTimer;
}

void PracticeDummy::Stunned(float duration) {
    stunned = true;
    if (Animator* a = anim.get()) a->SetBool("Stunned", true);
    stunDuration = duration;
    StartRoutine(StunnedText());
}

// A missing stunnedText costs only the label, since Stunned has already set the flag and the
// duration.
Routine PracticeDummy::StunnedText() {
    co_await Wait(0.1);
    if (!stunnedText) co_return;
    Transform& self = gameObject()->transform;
    GameObject* label = world().Instantiate(stunnedText, self.position(), self.rotation());
    if (Text* t = label->GetComponentInChildren<Text>(true)) t->text = "Stunned";
}
