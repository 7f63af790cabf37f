// Falker's story routines: the talk at stage 35, his escape, and his transformation into the
// final boss.
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/CastingRing.hpp"
#include "battle/HealthBar.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "bosses/BlindSwordsman.hpp"
#include "bosses/EvilGirlBoss.hpp"
#include "bosses/Falker.hpp"
#include "bosses/MagicKnightBoss.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Effects.hpp"

using story_casts::SetChildrenActive;
using story_casts::SetHealthFrameActive;

namespace {
// Caira Maeve and Tozoku stand with Falker at his talk: they stay in view without their bars.
bool IsCompanion(const GameObject& o) {
    return o.GetComponent<EvilGirlBoss>() != nullptr || o.GetComponent<BlindSwordsman>() != nullptr;
}

void SetHealthBarsActive(GameObject& unit, bool on) {
    for (GameObject* child : unit.children())
        if (child->GetComponent<HealthBarFaceCamera>()) child->SetActive(on);
}

int32_t CurrentStory(World& w) {
    const StoryLink* sm = StoryLink::Of(w);
    return sm ? sm->currentScene : 0;
}

bool Talking(World& w) {
    const StoryLink* sm = StoryLink::Of(w);
    return sm && sm->peopleAreTalkingDammit;
}

// The story has reached that line of its scene, or gone past it.
bool AtLine(World& w, int32_t line) {
    const StoryLink* sm = StoryLink::Of(w);
    return sm && sm->storyStage >= line;
}

// The battle's controls back, as a story break brings them back; the tooltip stays hidden.
void ShowBattleControls(bool tooltipHidden) {
    const BattleManager* battle = BattleManager::bm.get();
    const GameController* gc = GameController::gameController.get();
    if (!battle) return;
    for (const Ref<GameObject>& r : battle->stuffToHideAtTheEnd) {
        GameObject* g = r.get();
        if (!g) continue;
        if (g->name == "AutoSpells") {
            if (gc && gc->allowAutoBattle) g->SetActive(true);
        } else if (g->name == "SpellDescriptionTooltip" && tooltipHidden) {
            g->SetActive(false);
        } else {
            g->SetActive(true);
        }
    }
}

void EvilSpawnAt(World& w, Vector3 at) {
    const BattleManager* battle = BattleManager::bm.get();
    if (battle && battle->evilSpawn)
        w.Instantiate(battle->evilSpawn, at + Vector3::up() * 0.01f);
}

void SetFrameAdjusterEnabled(GameObject& unit, bool on) {
    if (auto* adjust = unit.GetComponentInChildren<AdjustHealthFrameHeight>(true)) adjust->SetEnabled(on);
}

// The final boss that takes Falker's place: his figure's colours (it comes on dark), its own
// scale (it rises from half of it) and the boss itself, switched off until the exchange ends.
struct FinalBossEntry {
    Ref<GameObject> boss;
    story_casts::FigureColors colors;
    Vector3 scale{1, 1, 1};
};

// The final boss at Falker's place, dark and switched off, at the battle's enemy level (ten
// more in hard mode); nothing without its template.
FinalBossEntry SummonFinalBoss(World& w, const Falker& falker, const GameController* gc, Vector3 at) {
    FinalBossEntry entry;
    if (!falker.finalBoss) return entry;
    GameObject* b = w.Instantiate(falker.finalBoss, at, falker.gameObject()->transform.rotation());
    entry.boss = b;
    MagicKnightBoss* knight = b->GetComponent<MagicKnightBoss>();
    if (const BattleManager* battle = BattleManager::bm.get(); knight && battle)
        knight->level = battle->enemyLevel + (gc && gc->hardMode ? 10 : 0);
    SetFrameAdjusterEnabled(*b, false);
    SetHealthFrameActive(*b, false);
    entry.colors = story_casts::FigureColors(*b);
    entry.colors.Blend(Color{0, 0, 0, 1}, 1.0f);
    entry.scale = b->transform.localScale;
    // It scales with the level set here once it is switched on again.
    if (knight) knight->SetEnabled(false);
    return entry;
}

// The stones of power grow from the size they were placed at to their template's starting size.
void GrowStones(GameObject* stones) {
    if (!stones) return;
    if (auto* grow = stones->GetComponentInChildren<SimpleUIAnimationOne>(true)) {
        grow->fullSize = grow->startingSize;
        grow->startingSize = stones->transform.localScale;
        grow->Restart();
    }
}

// One frame of the exchange, p from 0 to 1.5: the final boss rises from the ground to its own
// size while Falker, from p = 0.5 on, shrinks and sinks.
void ExchangeStep(Falker& falker, const FinalBossEntry& entry, Vector3 start, Vector3 falkerScale, float p) {
    const Vector3 low{start.x, 0.4f, start.z};
    const Vector3 sunk{start.x, 0.5f, start.z};
    if (GameObject* b = entry.boss.get()) {
        b->transform.localScale = Vector3::Lerp({0.5f, 0.5f, 0.5f}, entry.scale, Clamp01(p));
        b->transform.SetPosition(Vector3::Lerp(low, start, Clamp01(p)));
    }
    GameObject& self = *falker.gameObject();
    self.transform.localScale = Vector3::Lerp(falkerScale, {0.3f, 0.3f, 0.3f}, Clamp01(p - 0.5f));
    falker.targetPos = Vector3::Lerp(start, sunk, Clamp01(p - 0.5f));
    self.transform.SetPosition(falker.targetPos);
}

// The battle goes on against the final boss alone, its health frame shown, the controls back.
void HandTheFightToTheBoss(GameObject* boss) {
    if (BattleManager* battle = BattleManager::bm.get()) {
        battle->enemyCount = 1;
        if (battle->targets.empty()) battle->targets.emplace_back();
        battle->targets[0] = boss;
    }
    if (boss) {
        SetHealthFrameActive(*boss, true);
        SetFrameAdjusterEnabled(*boss, false);
    }
    ShowBattleControls(true);
}
}  // namespace

// ---------------------------------------------------------------- the talk at stage 35

Routine Falker::HideMinionsWhileITalk() {
    // In the final battle's scene he stands silent; the quiet mode ends with the battle.
    if (CurrentStory(world()) != kTalkStory) co_return;
    World& w = world();
    BattleLock lock;
    lock.Take();
    if (StoryLink* sm = StoryLink::Of(w)) sm->waitForCutscene = true;
    if (BattleManager* battle = BattleManager::bm.get()) battle->falkerSceneIsPlaying = true;
    std::vector<Ref<GameObject>> minions;
    for (GameObject* e : w.FindGameObjectsWithTag("Enemy")) {
        if (e == gameObject()) continue;
        if (IsCompanion(*e)) {
            SetHealthFrameActive(*e, true);
            for (GameObject* child : e->children()) child->SetActive(!child->GetComponent<HealthBarFaceCamera>());
        } else {
            SetChildrenActive(*e, false);
            minions.push_back(e);
        }
    }
    for (GameObject* hero : w.FindGameObjectsWithTag("Player")) SetHealthBarsActive(*hero, false);
    for (ParticleSystem* p : w.FindObjectsOfType<ParticleSystem>())
        if (p->gameObject()->name == "EvilSpawn(Clone)") {
            p->gameObject()->SetActive(false);
            w.Destroy(p->gameObject());
        }
    while (!AtLine(w, kTalkBreak)) co_await Wait(0.2);
    if (CurrentStory(w) == kTalkStory) {
        StartRoutine(FalkerRunsAway());
        co_await Wait(2.0);
    }
    for (const Ref<GameObject>& m : minions)
        if (GameObject* g = m.get()) EvilSpawnAt(w, g->transform.position());
    co_await Wait(3.0);
    for (GameObject* e : w.FindGameObjectsWithTag("Enemy")) {
        if (e == gameObject()) continue;
        if (IsCompanion(*e))
            SetHealthFrameActive(*e, true);
        else
            SetChildrenActive(*e, true);
    }
    for (GameObject* hero : w.FindGameObjectsWithTag("Player")) SetHealthBarsActive(*hero, true);
    EndQuietMode();
    co_await Wait(1.0);
    ShowBattleControls(false);
    if (StoryLink* sm = StoryLink::Of(w)) sm->waitForCutscene = false;
    lock.Release();
}

// ---------------------------------------------------------------- the escape

Routine Falker::FalkerRunsAway() {
    Ref<Falker> self = this;
    World& w = world();
    story_casts::CutsceneSpeed speed(w);
    SetHealthFrameActive(*gameObject(), false);
    if (CurrentStory(w) == kEscapeStory) {
        PlaceCastingRing(true);
        co_await Wait(0.5);
        if (!self) co_return;
        if (auto* a = self->GetComponent<Animator>()) a->SetTrigger("Cast");
        co_await Wait(0.8);
        if (!self) co_return;
        if (self->falkerAttack) w.Instantiate(self->falkerAttack, self->gameObject()->transform.position(), Quaternion{});
        for (GameObject* hero : w.FindGameObjectsWithTag("Player")) {
            // The strike of a won battle's closing scene hurts but never kills.
            if (auto* health = hero->GetComponent<PlayerCharHealth>(); health && !health->dead) {
                health->TakeDamage(kEscapeStrike, DamageType::Magic);
                if (health->currentHealth < 1) health->currentHealth = 1;
            }
            if (BuffManager* buffs = BuffManager::Of(*hero)) buffs->StartRoutine(buffs->Stun(kEscapeStunSeconds, hero));
            if (auto* a = hero->GetComponent<Animator>()) a->SetTrigger("Death");
        }
        co_await Wait(1.0);
        if (!self) co_return;
    }
    EvilSpawnAt(w, self->gameObject()->transform.position());
    co_await Wait(3.0);
    if (!self) co_return;
    SetChildrenActive(*self->gameObject(), false);
    speed.Release();
}

// ---------------------------------------------------------------- the transformation

Routine Falker::Transformation() {
    World& w = world();
    GameObject& self = *gameObject();
    StoryLink* sm = StoryLink::Of(w);
    GameController* gc = GameController::gameController.get();
    const bool finalStory = CurrentStory(w) == kFinalStory;

    BattleLock lock;
    lock.Take();
    if (gc) gc->inCombat = false;
    co_await Wait(1.0);
    if (StoryLink* story = StoryLink::Of(w); finalStory && story) {
        story->IncrementAndShowDialogue();
        story->peopleAreTalkingDammit = true;
    }
    while (Talking(w)) co_await NextFrame();

    if ((sm = StoryLink::Of(w))) sm->waitForCutscene = true;
    if (MainCamera* cam = MainCamera::Find(w)) cam->cameraMode = CameraModes::dynamicActorFocus;
    story_casts::CutsceneSpeed speed(w);
    SetHealthFrameActive(self, false);
    const Vector3 start = self.transform.position();
    Ref<GameObject> stones;
    if (stonesOfPower) stones = w.Instantiate(stonesOfPower, start + Vector3::up() * 0.75f, self.transform.rotation());
    co_await Wait(0.1);
    lock.Take();
    co_await Wait(5.0);
    if (transformingParticle) w.Instantiate(transformingParticle, start + Vector3::up() * 0.75f, self.transform.rotation());
    co_await Wait(1.0);

    // Falker darkens: his own models, nobody else's.
    const story_casts::FigureColors falkerColors(self);
    const Color dark{0, 0, 0, 1};
    for (float p = 0; p < 1.0f; p += w.deltaTime() * 0.4f) {
        falkerColors.Blend(dark, p);
        co_await NextFrame();
    }
    co_await Wait(4.0);

    const FinalBossEntry entry = SummonFinalBoss(w, *this, gc, start);
    GrowStones(stones.get());
    const Vector3 falkerScale = self.transform.localScale;
    if (bossMusic) w.Instantiate(bossMusic);

    for (float p = 0; p < 1.5f; p += w.deltaTime() * 0.2f) {
        ExchangeStep(*this, entry, start, falkerScale, p);
        co_await NextFrame();
    }

    if (GameObject* b = entry.boss.get())
        if (auto* knight = b->GetComponent<MagicKnightBoss>()) knight->SetEnabled(true);
    if (GameObject* s = stones.get()) w.Destroy(s);
    falkerColors.Restore();
    SetChildrenActive(self, false);
    co_await Wait(1.0);
    for (float p = 0; p < 1.0f; p += w.deltaTime() * 0.4f) {
        entry.colors.BlendFrom(dark, p);
        co_await NextFrame();
    }
    entry.colors.Restore();
    co_await Wait(3.0);

    // The fight goes on against the final boss alone.
    lock.Release();
    if (gc) gc->inCombat = true;
    speed.Release();
    HandTheFightToTheBoss(entry.boss.get());
    if ((sm = StoryLink::Of(w))) {
        sm->waitForCutscene = false;
        if (finalStory) sm->IncrementAndShowDialogue();
    }
    co_await Wait(0.2);
    while (Talking(w)) co_await NextFrame();
    w.timeScale = GameController::gameSpeed;
    if (!finalStory) SetCameraMode(CameraModes::Manual);
    w.Destroy(&self);
}
