// The controller's party operations: the battle start with the party spawn and its starting
// order, the default formation, and the menu line-up and placeholder heroes that the hire
// operations respawn.
#include <algorithm>
#include <set>

#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/Character1Stats.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "flow/RosterFill.hpp"
#include "battle/EnemyController.hpp"
#include "core/SceneIndex.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/PartyFlow.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "items/ItemRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

void flow::BattleStart(GameController& gc) {
    gc.inCombat = true;
    gc.spellMngr = {};
    gc.bm = {};
    if (GameObject* bar = gc.world().FindWithTag("SpellBarManager"))
        gc.spellMngr = bar->GetComponent<SpellBarManager>();
    gc.enemies.clear();
    for (GameObject* e : gc.world().FindGameObjectsWithTag("Enemy")) gc.enemies.push_back(e);
    if (GameObject* manager = gc.world().FindWithTag("BattleManager")) gc.bm = manager->GetComponent<BattleManager>();
    if (!gc.spellMngr || !gc.bm) gc.world().services().Log("Null references in BattleStart()");
    gc.ulting = false;
    // The battle's gold and experience are not cleared here: what a lost or abandoned battle
    // gathered is paid with the next won battle's award.
    // An empty five-hero formation falls back to the default one in the spawn; an empty
    // ten-hero formation has no such fallback.
    const bool emptyTenHeroFormation =
        gc.tenManBossFight &&
        std::all_of(gc.formation10Man.begin(), gc.formation10Man.end(), [](int32_t id) { return id == 0; });
    SpawnPlayerChars(gc, gc.tenManBossFight ? gc.formation10Man : gc.formation5Man);
    GetStartingPartyOrder(gc);
    if (emptyTenHeroFormation) flow::LoseABattleWithNoHero(gc);
}

namespace {

// The roster entry (1..10) that holds the unit ID; 0 when none does.
int RosterEntryWithUnit(PartyManager& pm, int32_t id) {
    for (int k = 1; k <= 10; ++k)
        if (pm.entry(k).unitID == id) return k;
    return 0;
}

// The hero of a formation slot, created at the slot's marker; nullptr when none was created.
GameObject* CreateAtSlot(World& world, BattleManager& battle, const Prefab& prefab, size_t slot,
                         const std::vector<Ref<GameObject>>& markers, bool onlineBattle) {
    GameObject* marker = slot < markers.size() ? markers[slot].get() : nullptr;
    Vector3 position = marker ? marker->transform.position() : Vector3::zero();
    Quaternion rotation = marker ? marker->transform.rotation() : Quaternion::identity();
    if (!marker) world.services().Log("SpawnPlayerChars: no slot marker " + std::to_string(slot));
    if (!onlineBattle) return world.Instantiate(prefab, position, rotation);
    // online: each peer creates its own heroes for both peers to see.
    RoomClient& room = world.services().room();
    const bool firstPlayer = room.localActorNumber() == 1;
    const int scene = world.activeSceneIndex();
    if (scene == scenes::kCoopBattle) {
        Vector3 side = firstPlayer ? Vector3::right() * 3.0f : Vector3::right() * -3.0f;
        return room.NetworkInstantiate(prefab.name(), position + side, rotation);
    }
    if (scene == scenes::kVersusBattle) {
        if (firstPlayer) return room.NetworkInstantiate(prefab.name(), position, rotation);
        GameObject* point = slot < battle.positions.size() ? battle.positions[slot].get() : nullptr;
        Vector3 at = point ? point->transform.position() : position;
        return room.NetworkInstantiate(prefab.name(), at, Quaternion::Euler(0, 180, 0));
    }
    return nullptr;
}

// A new party member takes roster entry n. A pet (an enemy-side unit fighting for the party)
// takes its level and joins as it is; a hero takes its unit ID, statistics, gear and, in a
// battle, its level label.
void TakeRosterEntry(GameController& gc, PartyManager& pm, int n, RosterEntry& e, int32_t id, GameObject& hero) {
    if (hero.tag == "Enemy") {
        hero.tag = "Player";
        if (auto* unit = hero.GetComponent<EnemyController>()) unit->level = e.level;
        return;
    }
    if (auto* unit = hero.GetComponent<BaseCharacterClass>()) unit->unitID = id;
    Character1Stats* stats = FillStatsFromRoster(gc, pm, n, e, hero);
    FillGearFromRoster(pm, n, e, hero);
    if (gc.inCombat && stats) {
        Text* label = hero.GetComponentInChildren<Text>(true);
        gc.levelTextSlot(n) = label;
        if (label) label->text = stats->characterName + " Lvl: " + std::to_string(stats->currentLevel);
    }
    if (stats) stats->SetStats();
}

}  // namespace

void flow::SpawnPlayerChars(GameController& gc, std::vector<int32_t>& formation) {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) {
        gc.world().services().Log("SpawnPlayerChars: no roster manager");
        return;
    }
    if (&formation == &gc.formation5Man) {
        int64_t sum = 0;
        for (int32_t id : formation) sum += id;
        if (sum == 0) {
            pm->FixNoIDForCharacter();
            SetDefaultFormation(gc);
        }
    }

    GameObject* managerObject = gc.world().FindWithTag("BattleManager");
    BattleManager* battle = managerObject ? managerObject->GetComponent<BattleManager>() : nullptr;
    if (!battle) {
        gc.world().services().Log("SpawnPlayerChars: no battle manager");
        return;
    }
    const std::vector<Ref<GameObject>>& markers = battle->tenManBoss ? gc.slotPositions10Man : gc.slotPositions5Man;
    const bool onlineBattle = battle->pvpBattle || battle->coopBattle;

    battle->party.clear();
    std::set<int32_t> spawnedIDs;
    for (size_t slot = 0; slot < formation.size(); ++slot) {
        const int32_t id = formation[slot];
        // An empty slot keeps its place as an empty entry. A unit the roster no longer has and
        // a unit already placed (a formation lists each hero once) create nothing and leave no
        // entry: the heroes behind them move forward in the party list, while each still
        // stands at the marker of its own slot.
        if (id == 0) {
            battle->party.emplace_back();
            continue;
        }
        if (!spawnedIDs.insert(id).second) {
            gc.world().services().Log("SpawnPlayerChars: unit ID " + std::to_string(id) + " is in the formation twice");
            continue;
        }
        const int n = RosterEntryWithUnit(*pm, id);
        if (n == 0) {
            gc.world().services().Log("SpawnPlayerChars: no roster entry has unit ID " + std::to_string(id));
            continue;
        }
        RosterEntry e = pm->entry(n);
        Prefab prefab = pm->GetPrefab(e.charClass);
        if (!prefab) {
            gc.world().services().Log("SpawnPlayerChars: no template for class '" + e.charClass + "'");
            battle->party.emplace_back();
            continue;
        }
        GameObject* hero = CreateAtSlot(gc.world(), *battle, prefab, slot, markers, onlineBattle);
        if (!hero) {
            battle->party.emplace_back();
            continue;
        }
        gc.partySlot(n) = hero;
        TakeRosterEntry(gc, *pm, n, e, id, *hero);
        battle->party.push_back(hero);
    }
    // Later rules read five (ten) formation slots: a short formation leaves empty ones.
    const size_t slots = gc.tenManBossFight ? 10 : 5;
    while (battle->party.size() < slots) battle->party.emplace_back();

    AssignSpells(gc);
    if (gc.inCombat)
        if (SpellBarManager* bar = gc.spellMngr.get()) bar->SpawnButtons();
    CheckForAchievements();
}

void flow::CheckForAchievements() {
    PartyManager* pm = PartyManager::pm.get();
    AchievementManager* am = AchievementManager::am.get();
    if (!pm || !am) return;
    if (!pm->char5class.empty()) am->EarnAchievement("Adventure Squad");
    if (!pm->char10class.empty()) am->EarnAchievement("Drovanell");
}

void flow::GetStartingPartyOrder(GameController& gc) {
    gc.startingPartyOrder.clear();
    BattleManager* battle = gc.bm.get();
    if (!battle) return;
    const size_t count = gc.tenManBossFight ? 10 : 5;
    for (size_t i = 0; i < count && i < battle->party.size(); ++i) gc.startingPartyOrder.push_back(battle->party[i]);
}

void flow::ResetPartyOrder(GameController& gc) {
    BattleManager* battle = gc.bm.get();
    if (gc.startingPartyOrder.empty()) {
        gc.world().services().Log("ResetPartyOrder: no starting party order was recorded");
        return;
    }
    if (!battle) return;
    const size_t count = gc.tenManBossFight ? 10 : 5;
    for (size_t i = 0; i < count && i < gc.startingPartyOrder.size() && i < battle->party.size(); ++i)
        battle->party[i] = gc.startingPartyOrder[i];
}

void flow::SetDefaultFormation(GameController& gc) {
    gc.formation5Man.clear();
    PartyManager* pm = PartyManager::pm ? PartyManager::pm.get() : gc.partyManager.get();
    if (!pm) return;
    // Unit IDs of roster entries 1..5, 0 for a free entry.
    for (int n = 1; n <= 5; ++n) gc.formation5Man.push_back(pm->entry(n).unitID);
}

// The menu line-up and the placeholder heroes: flow/GameControllerPlaceholders.cpp.
