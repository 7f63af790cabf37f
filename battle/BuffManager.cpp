/*
 * Applies timed status effects to a battle unit, ages them and takes their changes back when they
 * run out. An effect is one index across seven parallel lists, which AddEntry and RemoveEntry grow
 * and shrink together. The effect routines change the unit first and then add the entry; Update
 * advances the timers, deals the ticks and ends an entry through TakeBack followed by RemoveEntry.
 * The remembered components (stats, enemyController, playerHealth and the like) are shared by all
 * entries rather than kept per effect, so one manager has to serve one unit.
 */
#include "battle/BuffManager.hpp"


#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(BuffManager) {
    using B = BuffManager;
    t.Field("buffImages", &B::buffImages)
            .Doc("Status icon templates by index: 0 armour, 1 Enrage, 2 damaging DoT, 3 healing DoT, 4 Stun.")
        .Field("statusText", &B::statusText)
            .Doc("Floating text template for status words (its child 0 carries the label).")
        .Field("bonusDamage", &B::bonusDamage)
            .Doc("Damage an Enrage adds; 0 takes a fifth of the unit's damage when the effect starts.")
        .Field("bonusAttackPower", &B::bonusAttackPower)
            .Doc("Attack power an Enrage adds to a hero; 0 takes a fifth of the hero's attack power.")
        .Field("bonusArmor", &B::bonusArmor)
            .Doc("Armour a Defend adds; 0 takes a fifth of the unit's armour when the effect starts.")
        .Field("timeBetweenTicks", &B::timeBetweenTicks)
            .Doc("Battle seconds between two ticks of a damage or healing over time.")
        .Method("KillAllBuffs", &B::KillAllBuffs)
        .Method("RemoveStun", &B::RemoveStun)
        .Method("LevelUpText", &B::LevelUpText);
}

// An enemy's status-effect slots, as a hero's, under child 0 of its health frame (child 2).
CHILD_CONTRACT(EnemyHealth, "2/0", "BuffManager");

// Looks under child 0 of the unit's child 2 first and searches the whole unit only when that path
// is missing or holds no manager, so a manager at the usual place wins over others in the
// hierarchy.
BuffManager* BuffManager::Of(const GameObject& unit) {
    if (GameObject* frame = unit.GetChild(2))
        if (GameObject* first = frame->GetChild(0))
            if (auto* b = first->GetComponentInChildren<BuffManager>(true)) return b;
    return unit.GetComponentInChildren<BuffManager>(true);
}

// Climbs at most three parents: from an object below child 0 of the frame, the steps are child 0,
// the frame, the unit. A shallower hierarchy stops at its topmost object.
GameObject* BuffManager::UnitRoot() const {
    GameObject* g = gameObject();
    for (int i = 0; i < 3 && g->parent(); ++i) g = g->parent();
    return g;
}

// A name can stand in the list more than once, as only Stun replaces its predecessor; this stays
// true until the last entry of that name is gone.
bool BuffManager::HasBuff(const std::string& name) const {
    for (const std::string& b : currentBuffs)
        if (b == name) return true;
    return false;
}

FIELD_CHILD_CONTRACT(BuffManager, "statusText", "0", "Text");

// The word appears at the unit's root position, not at the manager's own. Without a template
// nothing is shown, and the effect itself is unaffected.
void BuffManager::ShowWord(const std::string& word, Color color) {
    if (!statusText) return;
    GameObject* root = UnitRoot();
    GameObject* o = world().Instantiate(statusText, root->transform.position());
    if (!o) return;
    if (auto* s = o->GetComponent<ScrollingBattleText>()) s->comboText = true;
    if (GameObject* first = o->GetChild(0))
        if (Text* t = first->GetComponent<Text>()) {
            t->text = word;
            t->color = color;
        }
}

// Pushes to all seven lists, even when no icon could be made: the empty reference keeps images in
// step with the others. The stat change must already have been made, because the entry only
// records it for TakeBack.
void BuffManager::AddEntry(const std::string& name, int32_t duration, int32_t entryMagnitude, int iconIndex,
                           Change change, const Color* tint) {
    Ref<GameObject> icon;
    if (iconIndex >= 0 && static_cast<size_t>(iconIndex) < buffImages.size() && buffImages[iconIndex]) {
        GameObject* o = world().Instantiate(buffImages[iconIndex], gameObject());
        o->transform.localPosition = Vector3::zero();
        o->transform.localScale = Vector3::one();
        o->transform.SetRotation(gameObject()->transform.rotation());
        if (tint)
            if (auto* img = o->GetComponent<Image>()) img->color = *tint;
        icon = o;
    }
    currentBuffs.push_back(name);
    buffTimers.push_back(0.0f);
    buffDurations.push_back(static_cast<float>(duration));
    tickTimers.push_back(0.0f);
    magnitude.push_back(entryMagnitude);
    images.push_back(icon);
    changes_.push_back(change);
}

// Erases the same index everywhere, so later effects move down by one. It gives nothing back to
// the unit; TakeBack has to run first, while the name and the change can still be read.
void BuffManager::RemoveEntry(size_t i) {
    if (GameObject* icon = images[i].get()) world().Destroy(icon);
    const auto at = static_cast<std::ptrdiff_t>(i);
    currentBuffs.erase(currentBuffs.begin() + at);
    buffTimers.erase(buffTimers.begin() + at);
    buffDurations.erase(buffDurations.begin() + at);
    tickTimers.erase(tickTimers.begin() + at);
    magnitude.erase(magnitude.begin() + at);
    images.erase(images.begin() + at);
    changes_.erase(changes_.begin() + at);
}

// ---------------------------------------------------------------- applying

BuffManager::Change BuffManager::ChangeArmor(GameObject* unit, int32_t amount) {
    Change c;
    // The amount may be negative, for a weakening. The side in c.on is set only in a branch that
    // really altered armour, which tells TakeBack where to undo it.
    c.armor = amount;
    if (!unit) return c;
    if (auto* s = unit->GetComponent<Character1Stats>()) {
        stats = s;
        s->armor += amount;
        c.on = Change::On::Hero;
    } else if (auto* eh = unit->GetComponent<EnemyHealth>()) {
        // Remembered because TakeBack gets no unit and reaches the enemy through these references.
        enemyHealth = eh;
        enemyController = unit->GetComponent<EnemyController>();
        if (EnemyController* ec = enemyController.get()) {
            ec->armor += amount;
            c.on = Change::On::Enemy;
        }
    } else if (auto* record = unit->GetComponent<EnemyController>(); record && record->RecordArmor()) {
        enemyController = record;
        *record->RecordArmor() += amount;
        c.on = Change::On::Record;
    }
    return c;
}

Routine BuffManager::DefendBuff(int32_t duration, Ref<GameObject> buffedPerson) {
    GameObject* unit = buffedPerson.get();
    // Zero means not worked out yet. The division drops the remainder: armour 52 gives 10, while
    // armour 4 gives 0, so the next Defend works it out again.
    if (bonusArmor == 0 && unit) {
        // Worked out once, from the unit's armour; every later "Defend" reuses it.
        if (auto* s = unit->GetComponent<Character1Stats>())
            bonusArmor = s->armor / 5;
        else if (unit->GetComponent<EnemyHealth>()) {
            if (auto* ec = unit->GetComponent<EnemyController>()) bonusArmor = ec->armor / 5;
        } else if (auto* record = unit->GetComponent<EnemyController>(); record && record->RecordArmor()) {
            bonusArmor = *record->RecordArmor() / 5;
        }
    }
    Change c = ChangeArmor(unit, bonusArmor);
    AddEntry("Defend", duration, bonusArmor, 0, c);
    ShowWord("+DEF", Color::white());
    co_await Wait(0);
}

Routine BuffManager::WeakenDebuff(int32_t duration, Ref<GameObject> buffedPerson, int32_t shredAmount) {
    armorLost = shredAmount;
    // The negated amount is what gets recorded, so subtracting it later restores the armour: 40
    // weakened by 15 is 25, and 25 - (-15) is 40 again.
    Change c = ChangeArmor(buffedPerson.get(), -shredAmount);
    const Color red = Color::red();
    // Defend uses the same icon, index 0; the red tint tells the two apart.
    AddEntry("Weaken", duration, armorLost, 0, c, &red);
    ShowWord("-DEF", Color::red());
    co_await Wait(0);
}

Routine BuffManager::Enrage(int32_t duration, Ref<GameObject> buffedPerson) {
    Change c;
    if (GameObject* unit = buffedPerson.get()) {
        if (auto* s = unit->GetComponent<Character1Stats>()) {
            stats = s;
            // The test on bonusDamage decides for both bonuses, and later enrages reuse the
            // values: damage 50 and attack power 30 give 10 and 6.
            if (bonusDamage == 0) {
                bonusDamage = s->damage / 5;
                bonusAttackPower = s->attackPower / 5;
            }
            s->damage += bonusDamage;
            s->attackPower += bonusAttackPower;
            // For an Enrage, TakeBack reads only the side from this record; the amounts it removes
            // come from the bonus fields.
            c = {Change::On::Hero, bonusDamage, bonusAttackPower, 0};
        } else if (auto* eh = unit->GetComponent<EnemyHealth>()) {
            enemyHealth = eh;
            enemyController = unit->GetComponent<EnemyController>();
            if (EnemyController* ec = enemyController.get()) {
                if (bonusDamage == 0) bonusDamage = ec->damage / 5;
                ec->damage += bonusDamage;
                c = {Change::On::Enemy, bonusDamage, 0, 0};
            }
        }
    }
    AddEntry("Enrage", duration, 0, 1, c);
    ShowWord("+ATK", Color::white());
    co_await Wait(0);
}

// Spreads the total over the duration in whole points per second, then scales to one tick: 50 over
// 10 seconds is 5 per second, so 10 per tick at an interval of 2. A zero duration counts as 0 per
// second, which avoids dividing by zero.
int32_t BuffManager::TickAmount(float betweenTicks, int32_t damage, int32_t duration) {
    const int32_t perSecond = duration != 0 ? damage / duration : 0;
    int32_t t = RoundToInt(betweenTicks * static_cast<float>(perSecond));
    // Small totals would vanish in the whole-number division: 5 over 10 seconds gives 0 and is
    // raised to 1, and -5 becomes -1. Totals of -1, 0 and 1 can still tick for 0.
    if (t == 0) {
        if (damage <= -2) t = -1;
        else if (damage >= 2) t = 1;
    }
    return t;
}

Routine BuffManager::DamageOverTime(int32_t duration, Ref<GameObject> buffedPerson, int32_t damage) {
    // The tick is sized once here and stored as the entry's magnitude, so a later change of
    // timeBetweenTicks alters the pace but not the amount.
    const int32_t tick = TickAmount(timeBetweenTicks, damage, duration);
    if (GameObject* unit = buffedPerson.get()) {
        if (auto* ph = unit->GetComponent<PlayerCharHealth>()) {
            playerHealth = ph;
        } else if (auto* eh = unit->GetComponent<EnemyHealth>()) {
            enemyHealth = eh;
            enemyController = unit->GetComponent<EnemyController>();
        }
    }
    // Positive damage takes icon 2; zero or negative, a healing, takes icon 3. The unit's stats
    // are untouched, hence the empty change.
    AddEntry("DoT", duration, tick, damage > 0 ? 2 : 3, Change());
    co_await Wait(0);
}

void BuffManager::DamageOverTimeRPC(int32_t duration, Ref<GameObject> buffedPerson, int32_t damage) {
    StartRoutine(DamageOverTime(duration, buffedPerson, damage));
}

Routine BuffManager::Stun(int32_t duration, Ref<GameObject> stunnedPerson) {
    // A unit is never under two stuns: the newer one replaces the running one (the unit's
    // stun flag stays set).
    for (size_t i = 0; i < currentBuffs.size(); ++i)
        if (currentBuffs[i] == "Stun") {
            // Removed without TakeBack, which would clear the stun flag and play the recovery just
            // before the new stun begins. The loop must stop here, as the indices have shifted.
            RemoveEntry(i);
            break;
        }
    GameObject* unit = stunnedPerson.get();
    if (auto* hero = unit ? unit->GetComponent<BaseCharacterClass>() : nullptr) {
        baseClass = hero;
        // Only a hero not yet stunned gets the trigger, so a renewed stun does not start the pose
        // again.
        if (!hero->stunned)
            if (auto* a = unit->GetComponent<Animator>()) a->SetTrigger("Death");  // the stunned pose
        hero->stunned = true;
    } else if (auto* ec = unit ? unit->GetComponent<EnemyController>() : nullptr) {
        enemyController = ec;
        // Leaves before AddEntry: an immune enemy shows the word but gets no flag, icon or timer.
        if (ec->stunImmune) {
            ShowWord("Immune", Color::yellow());
            co_return;
        }
        ec->stunned = true;
        if (auto* a = unit->GetComponent<Animator>()) a->SetBool("Stunned", true);
    }
    AddEntry("Stun", duration, 0, 4, Change());
    ShowWord("STUNNED", Color::yellow());
    co_await Wait(0);
}

// Only moves the timers past their end; Update then takes each effect back and removes it. Leaving
// the lists whole lets this be called from within a tick, while Update is walking them. It relies
// on durations of at most 100.
void BuffManager::KillAllBuffs() {
    for (float& t : buffTimers) t = 100.0f;
}

void BuffManager::RemoveStun() {
    for (size_t i = 0; i < currentBuffs.size(); ++i)
        if (currentBuffs[i] == "Stun") buffTimers[i] = 100.0f;
}

void BuffManager::LevelUpText() { ShowWord("+LVL", Color::yellow()); }

// ---------------------------------------------------------------- ending

void BuffManager::TakeBack(size_t i) {
    const std::string& name = currentBuffs[i];
    const Change& c = changes_[i];
    // Either pointer is null when the change was made on another side or the reference is empty;
    // the branches below then skip the unit.
    Character1Stats* s = c.on == Change::On::Hero ? stats.get() : nullptr;
    EnemyController* ec = c.on == Change::On::Enemy ? enemyController.get() : nullptr;
    if (name == "Enrage") {
        // The bonus fields as they stand now come off: what was added, unless a caller changed
        // them meanwhile to size its own enrage.
        if (s) {
            s->damage -= bonusDamage;
            s->attackPower -= bonusAttackPower;
        } else if (ec) {
            ec->damage -= bonusDamage;
        }
    } else if (name == "Defend" || name == "Weaken") {
        // c.armor is what was added (negative for a weakening).
        if (s) s->armor -= c.armor;
        else if (ec) ec->armor -= c.armor;
        else if (c.on == Change::On::Record)
            if (EnemyController* record = enemyController.get(); record && record->RecordArmor())
                *record->RecordArmor() -= c.armor;
    } else if (name == "Stun") {
        // Stun entries carry an empty change, so the remembered hero or enemy decides here instead
        // of c.on. A "DoT" matches no branch, since damage and healing already dealt stay.
        if (BaseCharacterClass* hero = baseClass.get()) {
            // A fallen hero stands up only through its revive, but does not stay stunned.
            hero->stunned = false;
            if (hero->enabled())
                if (auto* a = hero->GetComponent<Animator>()) a->SetTrigger("Revive");
        } else if (EnemyController* enemy = enemyController.get()) {
            enemy->stunned = false;
            if (auto* a = enemy->GetComponent<Animator>()) a->SetBool("Stunned", false);
        }
    }
}

void BuffManager::Tick(size_t i) {
    const int32_t t = magnitude[i];
    // The sign picks the type, and the amount is passed on with its sign: -4 goes out as -4 with
    // Healing. Zero counts as Healing too.
    const DamageType type = t <= 0 ? DamageType::Healing : DamageType::Magic;
    if (PlayerCharHealth* ph = playerHealth.get())
        ph->TakeDamage(t, type);
    else if (EnemyHealth* eh = enemyHealth.get())
        eh->TakeDamage(t, type, false);
}

void BuffManager::Update() {
    // Comes before the frozen check, so the collider follows the list even while the battle stands
    // still.
    if (auto* box = GetComponent<Collider>()) box->SetEnabled(!currentBuffs.empty());
    if (GameController::frozen) return;
    // Effects age in battle time: at battleSpeed 2, a 10 second effect lasts 5 seconds of world
    // time.
    const float step = world().deltaTime() * GameController::battleSpeed;
    for (size_t i = 0; i < currentBuffs.size();) {
        buffTimers[i] += step;
        if (currentBuffs[i] == "DoT") {
            // Tested before this frame's step is added, so the first tick waits for a full
            // interval. With interval 1 and step 0.4 the timer reaches 1.2 after three frames, and
            // the fourth ticks and restarts from 0; the excess is not carried over.
            if (tickTimers[i] > timeBetweenTicks) {
                tickTimers[i] = 0.0f;
                Tick(i);
                // A tick may end the unit, and its fall ends every effect; the lists stay whole.
                if (i >= currentBuffs.size()) break;
            }
            tickTimers[i] += step;
        }
        // Checked after the tick, so a tick due in the effect's last frame still lands. A timer
        // that the tick's own consequences pushed to 100 is also caught here at once.
        if (buffTimers[i] >= buffDurations[i]) {
            TakeBack(i);
            RemoveEntry(i);
            continue;  // the effect that moved into this place is processed in this frame too
        }
        ++i;
    }
}
