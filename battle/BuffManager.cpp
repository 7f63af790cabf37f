#include "battle/BuffManager.hpp"

#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(BuffManager) {
    using B = BuffManager;
    t.Field("buffImages", &B::buffImages)
        .Field("statusText", &B::statusText)
        .Field("bonusDamage", &B::bonusDamage)
        .Field("bonusAttackPower", &B::bonusAttackPower)
        .Field("bonusArmor", &B::bonusArmor)
        .Field("timeBetweenTicks", &B::timeBetweenTicks)
        .Method("KillAllBuffs", &B::KillAllBuffs)
        .Method("RemoveStun", &B::RemoveStun);
}

BuffManager* BuffManager::Of(const GameObject& unit) {
    if (GameObject* frame = unit.GetChild(2))
        if (GameObject* first = frame->GetChild(0))
            if (auto* b = first->GetComponentInChildren<BuffManager>(true)) return b;
    return unit.GetComponentInChildren<BuffManager>(true);
}

GameObject* BuffManager::UnitRoot() const {
    GameObject* g = gameObject();
    for (int i = 0; i < 3 && g->parent(); ++i) g = g->parent();
    return g;
}

bool BuffManager::HasBuff(const std::string& name) const {
    for (const std::string& b : currentBuffs)
        if (b == name) return true;
    return false;
}

void BuffManager::ShowWord(const std::string& word, Color color) {
    if (!statusText) return;
    GameObject* root = UnitRoot();
    GameObject* o = world().Instantiate(statusText, root->transform.position(), Quaternion::Euler(statusText.spec()->rotation));
    if (!o) return;
    if (auto* s = o->GetComponent<ScrollingBattleText>()) s->comboText = true;
    if (GameObject* first = o->GetChild(0))
        if (Text* t = first->GetComponent<Text>()) {
            t->text = word;
            t->color = color;
        }
}

void BuffManager::AddEntry(const std::string& name, int32_t duration, int32_t entryMagnitude, int iconIndex,
                           Color tint) {
    Ref<GameObject> icon;
    if (iconIndex >= 0 && static_cast<size_t>(iconIndex) < buffImages.size() && buffImages[iconIndex]) {
        GameObject* o = world().Instantiate(buffImages[iconIndex], gameObject());
        o->transform.localPosition = Vector3::zero();
        o->transform.localScale = Vector3::one();
        o->transform.SetRotation(gameObject()->transform.rotation());
        if (auto* img = o->GetComponent<Image>()) img->color = tint;
        icon = o;
    }
    currentBuffs.push_back(name);
    buffTimers.push_back(0.0f);
    buffDurations.push_back(static_cast<float>(duration));
    tickTimers.push_back(0.0f);
    magnitude.push_back(entryMagnitude);
    images.push_back(icon);
}

void BuffManager::RemoveEntry(size_t i) {
    if (GameObject* icon = images[i].get()) world().Destroy(icon);
    currentBuffs.erase(currentBuffs.begin() + static_cast<std::ptrdiff_t>(i));
    buffTimers.erase(buffTimers.begin() + static_cast<std::ptrdiff_t>(i));
    buffDurations.erase(buffDurations.begin() + static_cast<std::ptrdiff_t>(i));
    tickTimers.erase(tickTimers.begin() + static_cast<std::ptrdiff_t>(i));
    magnitude.erase(magnitude.begin() + static_cast<std::ptrdiff_t>(i));
    images.erase(images.begin() + static_cast<std::ptrdiff_t>(i));
}

Routine BuffManager::Enrage(int32_t duration, Ref<GameObject> buffedPerson) {
    if (GameObject* unit = buffedPerson.get()) {
        if (auto* s = unit->GetComponent<Character1Stats>()) {
            stats = s;
            if (bonusDamage == 0) {
                bonusDamage = s->damage / 5;
                bonusAttackPower = s->attackPower / 5;
            }
            s->damage += bonusDamage;
            s->attackPower += bonusAttackPower;
        } else if (auto* eh = unit->GetComponent<EnemyHealth>()) {
            enemyHealth = eh;
            enemyController = unit->GetComponent<EnemyController>();
            if (EnemyController* ec = enemyController.get()) {
                if (bonusDamage == 0) bonusDamage = ec->damage / 5;
                ec->damage += bonusDamage;
            }
        }
    }
    AddEntry("Enrage", duration, 0, 1);
    ShowWord("+ATK", Color::white());
    co_await Wait(0);
}

Routine BuffManager::Stun(int32_t duration, Ref<GameObject> stunnedPerson) {
    // A unit is never under two stuns: the newer one replaces the running one.
    for (size_t i = 0; i < currentBuffs.size(); ++i)
        if (currentBuffs[i] == "Stun") {
            RemoveEntry(i);
            break;
        }
    GameObject* unit = stunnedPerson.get();
    if (auto* hero = unit ? unit->GetComponent<BaseCharacterClass>() : nullptr) {
        baseClass = hero;
        if (!hero->stunned)
            if (auto* a = unit->GetComponent<Animator>()) a->SetTrigger("Death");
        hero->stunned = true;
    } else if (auto* ec = unit ? unit->GetComponent<EnemyController>() : nullptr) {
        enemyController = ec;
        if (ec->stunImmune) {
            ShowWord("Immune", Color::yellow());
            co_return;
        }
        ec->stunned = true;
        if (auto* a = unit->GetComponent<Animator>()) a->SetBool("Stunned", true);
    }
    AddEntry("Stun", duration, 0, 4);
    ShowWord("STUNNED", Color::yellow());
    co_await Wait(0);
}

void BuffManager::KillAllBuffs() {
    for (float& t : buffTimers) t = 100.0f;
}

void BuffManager::RemoveStun() {
    for (size_t i = 0; i < currentBuffs.size(); ++i)
        if (currentBuffs[i] == "Stun") buffTimers[i] = 100.0f;
}

void BuffManager::TakeBack(size_t i) {
    const std::string& name = currentBuffs[i];
    if (name == "Enrage") {
        if (Character1Stats* s = stats.get()) {
            s->damage -= bonusDamage;
            s->attackPower -= bonusAttackPower;
        } else if (EnemyController* ec = enemyController.get()) {
            ec->damage -= bonusDamage;
        }
    } else if (name == "Stun") {
        if (BaseCharacterClass* hero = baseClass.get()) {
            if (hero->enabled()) {
                hero->stunned = false;
                if (auto* a = hero->GetComponent<Animator>()) a->SetTrigger("Revive");
            }
        } else if (EnemyController* ec = enemyController.get()) {
            ec->stunned = false;
            if (auto* a = ec->GetComponent<Animator>()) a->SetBool("Stunned", false);
        }
    }
}

void BuffManager::Update() {
    if (auto* box = GetComponent<Collider>()) box->SetEnabled(!currentBuffs.empty());
    if (GameController::frozen) return;
    const float step = world().deltaTime() * GameController::battleSpeed;
    for (size_t i = 0; i < currentBuffs.size();) {
        buffTimers[i] += step;
        if (buffTimers[i] >= buffDurations[i]) {
            TakeBack(i);
            RemoveEntry(i);
            continue;  // the effect that moved into this place is processed in this frame too
        }
        ++i;
    }
}

// Filled in with the rest of the status effects.
Routine BuffManager::DefendBuff(int32_t, Ref<GameObject>) { co_return; }
Routine BuffManager::WeakenDebuff(int32_t, Ref<GameObject>, int32_t) { co_return; }
Routine BuffManager::DamageOverTime(int32_t, Ref<GameObject>, int32_t) { co_return; }
