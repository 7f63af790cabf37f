#pragma once
// The enemy death sequence, shared by EnemyHealth and by an enemy-tagged carrier of the hero
// health component; each runs it on its own fields. Used only by the two health components.
#include <string>

#include "battle/BattleManager.hpp"
#include "battle/BossTitles.hpp"
#include "battle/LootManager.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/BattleLock.hpp"
#include "core/EarnedTitles.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

namespace enemy_death {

// The unit's health canvas: the first canvas among its children.
inline Canvas* HealthCanvas(const GameObject& unit) {
    for (GameObject* child : unit.children())
        if (Canvas* c = child->GetComponentInChildren<Canvas>(true)) return c;
    return nullptr;
}

// Untagged, its enemy component and health canvas off: the body stays but nothing reads it.
inline void MakeInert(GameObject& unit) {
    unit.tag = "Untagged";
    if (auto* ec = unit.GetComponent<EnemyController>()) ec->SetEnabled(false);
    if (Canvas* c = HealthCanvas(unit)) c->SetEnabled(false);
}

// Every hero stops what it is doing and heads home.
inline void SendHeroesHome(World& world) {
    for (GameObject* hero : world.FindGameObjectsWithTag("Player"))
        if (auto* h = hero->GetComponent<BaseCharacterClass>()) {
            h->StopAllRoutines();
            h->targetPos = h->startPosition;
        }
}

template <class H>
bool DialogueHoldsHealth(H& d) {
    const StoryLink* sm = StoryLink::Of(d.world());
    if (!d.hasDialogue || !sm) return false;
    return sm->currentScene == d.storyStage || sm->currentScene == d.storyStage + 1;
}

template <class H>
void DropLoot(H& h) {
    World& w = h.world();
    LootManager* loot = h.lootManager.get();
    const int tries = h.bossDrops + 1;
    for (int i = 0; i < tries; ++i) {
        const int32_t roll = w.random().RangeInclusive(1, 99);
        if (roll > h.lootChance || !loot || !loot->HasRoom() || h.drops.empty()) continue;
        const size_t pick = static_cast<size_t>(w.random().Range(0, static_cast<int32_t>(h.drops.size())));
        loot->loot.push_back(h.drops[pick]);
        ScrollingBattleText::SpawnWord(h.battleText, *h.gameObject(), "Item!", Color::yellow(), true);
    }
}

template <class H>
void CheckForAchievements(H& h) {
    const BattleManager* bm = BattleManager::bm.get();
    for (const std::string& title : TitlesForBossDeath(h.gameObject()->name, bm ? bm->fightTimer : 0.0f))
        earned_titles::Earn(h.world(), title);
}

// Keeps the unit at 1 health while a timer runs to 3 s, then the story goes on with the line
// after the break at which the battle resumed; the story's next break releases the battle.
template <class H>
Routine WaitAndShowDialogue(Ref<H> h) {
    if (!h) co_return;
    World& w = h->world();
    float timer = 0;
    while (timer < 3.0f) {
        if (!h) co_return;
        h->currentHealth = 1;
        const float dt = h->world().deltaTime();
        timer += dt;
        co_await Wait(dt);
    }
    if (StoryLink* sm = StoryLink::Of(w)) sm->IncrementAndShowDialogue();
}

template <class H>
void Run(H& h) {
    if (h.dead) return;
    h.dead = true;
    if (PartyManager* pm = PartyManager::pm.get()) pm->enemiesDowned += 1;
    World& w = h.world();
    GameObject& unit = *h.gameObject();
    EnemyController* controller = unit.template GetComponent<EnemyController>();

    if (h.hasTransformation) {
        SendHeroesHome(w);
        if (controller) h.StartRoutine(controller->Transformation());
        return;
    }

    if (GameController* gc = GameController::gameController.get()) gc->EnemyDowned(h.goldToDrop, h.experiencePoints);
    h.DropLoot();
    h.CheckForAchievements();
    BattleManager* bm = BattleManager::bm.get();
    if (bm) bm->NextRowTargetable(controller ? controller->targetingSlot : 0);
    // The unit's own part, on every such death (a sand wyrm enrages the others here).
    if (controller) controller->Downed();

    if (h.cinematicDeath) {
        for (GameObject* other : w.FindGameObjectsWithTag("Enemy")) {
            if (other == &unit) continue;
            if (auto* oh = other->GetComponent<EnemyHealth>(); oh && oh->deathEffect)
                w.Instantiate(oh->deathEffect, other->transform.position(), other->transform.rotation());
            w.Destroy(other);
            if (bm) bm->EnemyKilled();
        }
    } else if (h.deathEffect) {
        w.Instantiate(h.deathEffect, unit.transform.position(), unit.transform.rotation());
    }

    if (h.useDeathAnimation || h.hasDialogue) {
        MakeInert(unit);
        if (h.hasDialogue) {
            if (MainCamera* cam = MainCamera::Find(w)) cam->camTarget = &unit;
            StoryLink* sm = StoryLink::Of(w);
            if (sm && sm->currentScene != 0 && sm->currentScene == h.storyStage) {
                BattleLock::Freeze();
                h.currentHealth = 1;
                h.StartRoutine(h.WaitAndShowDialogue());
                if (Animator* a = h.anim.get()) a->SetTrigger("Dialogue");
                h.hasDialogue = false;
                // Story scene 9: the rival's ambush of the fallen general (the samurai's own
                // cut-scene, started by the story player).
                if (sm->currentScene == 9) sm->StartCutscene(&unit, "SkullSamurai");
                return;
            }
        }
        if (Animator* a = h.anim.get()) a->SetTrigger("Death");
    } else {
        w.Destroy(&unit, 0.1f);
    }

    if (h.cinematicDeath) {
        w.timeScale = 1.0f;
        MakeInert(unit);
        if (!h.sandWyrm) SendHeroesHome(w);
        // The final boss's death scene comes with the story bosses.
    }
}

}  // namespace enemy_death
