// The controller's wave and reward operations: the heal (and optional revive) at every wave
// start, the running totals of gold and experience, the award after a won battle with its equal
// share for every hero of the formation, and the battle HUD's level labels.
#include <algorithm>
#include <limits>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/PostGameStats.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/BattleLock.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/PartyFlow.hpp"
#include "party/StatsForEachCharacter.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

namespace {
// Formation slots the rules of a battle read: five, or ten in the ten-hero battle.
size_t FormationSlots(bool tenHeroes) { return tenHeroes ? 10 : 5; }
}  // namespace

namespace flow {

void StartOfBattle(GameController& gc) {
    if (gc.rezAfterWave) {
        for (int n = 1; n <= 10; ++n) {
            GameObject* hero = gc.partySlot(n).get();
            if (!hero) continue;
            auto* stats = hero->GetComponent<Character1Stats>();
            auto* unit = hero->GetComponent<BaseCharacterClass>();
            auto* health = hero->GetComponent<PlayerCharHealth>();
            // A pet carries none of these and is left alone.
            if (!stats || !unit || !health) continue;
            stats->SetEnabled(true);
            unit->SetEnabled(true);
            if (Canvas* bar = hero->GetComponentInChildren<Canvas>(true)) bar->SetEnabled(true);
            if (health->dead)
                if (auto* anim = hero->GetComponent<Animator>()) anim->SetTrigger("Revive");
        }
    }
    for (GameObject* player : gc.world().FindGameObjectsWithTag("Player")) {
        auto* health = player->GetComponent<PlayerCharHealth>();
        if (!health) continue;
        int32_t heal = RoundToInt((static_cast<float>(gc.healAfterWavePercent) * 0.01f) *
                                  static_cast<float>(health->startingHealth));
        health->currentHealth = std::min(health->startingHealth, health->currentHealth + heal);
        if (Slider* bar = health->healthSlider.get()) bar->value = static_cast<float>(health->currentHealth);
        if (gc.rezAfterWave) health->dead = false;
    }
}

void EnemyDowned(GameController& gc, int32_t moneyToAdd, int32_t expToAdd) {
    // The battle's sums stop at the 32-bit top; a negative drop pays nothing.
    auto addSaturated = [](int32_t sum, int32_t add) {
        const int64_t total = static_cast<int64_t>(sum) + std::max(add, 0);
        return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    };
    gc.goldThisBattle = addSaturated(gc.goldThisBattle, moneyToAdd);
    gc.expThisBattle = addSaturated(gc.expThisBattle, expToAdd);
    if (BattleManager* battle = gc.bm.get()) {
        battle->waitToSpawn = true;
        battle->EnemyKilled();
    }
}

// The post-battle panel: the experience label at 0/0/0, the gold label at 0/0/1.
FIELD_CHILD_CONTRACT(GameController, "postBattleCanvas", "0/0/0", "Text");
FIELD_CHILD_CONTRACT(GameController, "postBattleCanvas", "0/0/1", "Text");

void NewEndOfBattle(GameController& gc) {
    gc.inCombat = false;
    BattleLock::Freeze();
    flow::ResetPartyOrder(gc);
    // The roster keeps the bar's ultimate points for the next battle.
    if (PartyManager* pm = PartyManager::pm.get())
        if (SpellBarManager* bar = gc.spellMngr.get()) pm->ultPoints = bar->ultimatePoints;
    if (gc.postBattleCanvas) gc.pbCanvas = gc.world().Instantiate(gc.postBattleCanvas);
    gc.SpawnGhosts();
    // One result frame per occupied formation slot, in formation order.
    if (GameObject* panel = gc.pbCanvas.get())
        if (auto* row = panel->GetComponentInChildren<StatsForEachCharacter>(true)) row->MakeFrames();
    // The post-battle panel's labels: child 0/0/0 the experience, child 0/0/1 the gold.
    if (GameObject* panel = gc.pbCanvas.get())
        if (GameObject* labels = panel->GetChild(0) ? panel->GetChild(0)->GetChild(0) : nullptr) {
            if (GameObject* e = labels->GetChild(0)) gc.expText = e->GetComponent<Text>();
            if (GameObject* g = labels->GetChild(1)) gc.goldText = g->GetComponent<Text>();
        }
    // The result frames on the panel (one per occupied formation slot) show the statistics
    // before the award and what it changed after.
    gc.statsFrames.clear();
    if (GameObject* panel = gc.pbCanvas.get())
        for (PostGameStats* frame : panel->GetComponentsInChildren<PostGameStats>(true)) gc.statsFrames.push_back(frame);
    for (const Ref<PostGameStats>& frame : gc.statsFrames)
        if (PostGameStats* f = frame.get()) f->SetStatsText();
    OldEndOfBattle(gc);
    for (const Ref<PostGameStats>& frame : gc.statsFrames)
        if (PostGameStats* f = frame.get()) f->SetNewStats();
    // The award goes to the file now, not only at the copy-back of the panel's buttons: a crash
    // or a quit on the victory panel keeps the experience and the gold. Every benched hero has
    // its placeholder, so the copy-back keeps the whole roster.
    gc.CopyBackRoster();
}

void OldEndOfBattle(GameController& gc) {
    const int32_t eligible = EligibleForExp(gc);
    const int32_t share = eligible == 0 ? 0 : gc.expThisBattle / eligible;
    gc.expThisBattle = share;
    if (BattleManager* battle = gc.bm.get()) {
        const size_t slots = FormationSlots(gc.tenManBossFight);
        for (size_t i = 0; i < slots && i < battle->party.size(); ++i)
            if (GameObject* hero = battle->party[i].get())
                if (auto* stats = hero->GetComponent<Character1Stats>()) stats->GainExperience(share);
    }
    if (MoneyManager* wallet = MoneyManager::mm.get()) wallet->AddMoney(gc.goldThisBattle);
    gc.expThisBattle = 0;
    gc.goldThisBattle = 0;
}

int32_t EligibleForExp(GameController& gc) {
    BattleManager* battle = gc.bm.get();
    if (!battle) return 0;
    int32_t count = 0;
    const size_t slots = FormationSlots(gc.tenManBossFight);
    for (size_t i = 0; i < slots && i < battle->party.size(); ++i)
        if (battle->party[i].get()) ++count;
    return count;
}

void UpdateUI(GameController& gc) {
    for (int n = 1; n <= 10; ++n) {
        Text* label = gc.levelTextSlot(n).get();
        Character1Stats* stats = gc.statsSlot(n).get();
        if (!gc.partySlot(n).get() || !label || !stats) continue;
        label->text = std::to_string(stats->currentLevel);
    }
}

}  // namespace flow
