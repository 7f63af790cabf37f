// The placeholder heroes and the main menu's line-up: objects for the roster entries that have
// no live hero, each filled from its roster entry the way the battle spawner fills a hero.
#include "battle/PlayerCharHealth.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "flow/PartyFlow.hpp"
#include "flow/RosterFill.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace {

// Whether a template's root object carries the hero class component of that name.
bool Carries(const Prefab& prefab, const char* type) {
    const ObjectSpec* spec = prefab.spec();
    if (!spec) return false;
    for (const ComponentSpec& c : spec->components)
        if (c.type == type) return true;
    return false;
}

// The walk both spawners share: each roster entry 1..10 that names a class and has no object
// yet gets the template pick(manager, class) chooses (none: the entry is skipped with a note of
// what is missing), which make(manager, n, template) builds; then the spells are handed out and
// the achievements checked.
template <class Pick, class Make>
void SpawnRosterEntries(GameController& gc, const std::string& caller, const std::string& missing, Pick pick,
                        Make make) {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    for (int n = 1; n <= 10; ++n) {
        if (gc.partySlot(n).get()) continue;
        RosterEntry e = pm->entry(n);
        if (e.charClass.empty()) continue;
        Prefab prefab = pick(*pm, e.charClass);
        if (!prefab) {
            gc.world().services().Log(caller + ": no " + missing + " for class '" + e.charClass + "'");
            continue;
        }
        make(*pm, n, prefab);
    }
    flow::AssignSpells(gc);
    flow::CheckForAchievements();
}

// One roster entry into its new live object (both spawners of this file share it).
void FillFromRoster(GameController& gc, PartyManager& pm, int n, GameObject& hero, bool placeholder) {
    RosterEntry e = pm.entry(n);
    auto* unit = hero.GetComponent<BaseCharacterClass>();
    unit->charClass = e.charClass;
    unit->unitID = e.unitID;
    unit->Spell1ID = e.spell1ID;
    unit->Spell2ID = e.spell2ID;
    Character1Stats* stats = FillStatsFromRoster(gc, pm, n, e, hero);
    if (stats && placeholder) stats->characterName = e.charClass;
    FillGearFromRoster(pm, n, e, hero);
    if (stats) stats->SetStats();
}

}  // namespace

Character1Stats* FillStatsFromRoster(GameController& gc, PartyManager& pm, int n, RosterEntry& e, GameObject& hero) {
    Character1Stats* stats = hero.GetComponent<Character1Stats>();
    gc.statsSlot(n) = stats;
    if (e.name.empty()) e.name = pm.ChooseRandomName(e.charClass);
    if (stats) {
        stats->uniqueName = e.name;
        stats->currentLevel = e.level;
        stats->currentExp = e.exp;
        stats->spell1Points = e.spell1Points;
        stats->spell2Points = e.spell2Points;
        stats->spell3Points = e.spell3Points;
    }
    return stats;
}

void FillGearFromRoster(PartyManager& pm, int n, const RosterEntry& e, GameObject& hero) {
    auto* gear = hero.GetComponent<CharacterEquipment>();
    if (!gear) return;
    if (gear->Equipment.size() < 4) gear->Equipment.resize(4);
    if (gear->upgrades.size() < 4) gear->upgrades.resize(4);
    // A hero rebuilt from the record wears copies of the registry's templates (none for ID 0).
    for (int s = 0; s < 4; ++s) gear->Equipment[s] = itemregistry::WornCopy(hero.world(), pm.slotID(e.firstSlot + s));
    for (int s = 0; s < 4; ++s) gear->upgrades[s] = pm.slotUpgrades(e.firstSlot + s);
    // The stack list saved for this roster entry, whoever else stands in the battle.
    if (const std::vector<int32_t>* stacks = pm.FindEquippedStacks(n)) gear->stacks = *stacks;
    gear->GetEquipmentStats();
}

Prefab flow::GhostCharacter(const GameController& gc, const Prefab& character) {
    if (PartyManager* pm = PartyManager::pm.get())
        for (const Prefab& pet : pm->pets)
            if (pet && pet == character) return character;
    // The last class the template's root carries decides.
    Prefab ghost;
    for (const heroclass::Row& row : heroclass::All())
        if (Carries(character, row.component)) ghost = gc.*row.placeholder;
    return ghost;
}

void flow::SpawnGhosts(GameController& gc) {
    SpawnRosterEntries(
        gc, "SpawnGhosts", "placeholder",
        [&gc](PartyManager& pm, const std::string& charClass) { return GhostCharacter(gc, pm.GetPrefab(charClass)); },
        [&gc](PartyManager& pm, int n, const Prefab& ghost) {
            GameObject* object = gc.world().Instantiate(ghost);
            gc.partySlot(n) = object;
            if (n == 1 && object->tag == "Enemy") {
                // A pet in the first entry: a placeholder of the player's side with its name and level.
                object->tag = "Player";
                if (auto* pet = object->GetComponent<EnemyController>()) {
                    pet->uniqueName = pm.char1Name;
                    pet->level = pm.char1Level;
                }
                return;
            }
            if (!object->GetComponent<BaseCharacterClass>()) return;
            FillFromRoster(gc, pm, n, *object, true);
            // Explore mode carries the health of the first three entries from battle to battle.
            if (gc.useExploreMode && n <= 3 && static_cast<size_t>(n) <= pm.partyHealth.size())
                if (auto* health = object->GetComponent<PlayerCharHealth>())
                    health->currentHealth = pm.partyHealth[static_cast<size_t>(n - 1)];
        });
}

void flow::SpawnMenuCharacters(GameController& gc) {
    SpawnRosterEntries(
        gc, "SpawnMenuCharacters", "template",
        [](PartyManager& pm, const std::string& charClass) { return pm.GetPrefab(charClass); },
        [&gc](PartyManager& pm, int n, const Prefab& prefab) {
            const size_t at = static_cast<size_t>(n - 1);
            GameObject* marker = at < gc.menuSlotPositions.size() ? gc.menuSlotPositions[at].get() : nullptr;
            GameObject* object = marker ? gc.world().Instantiate(prefab, marker->transform.position(),
                                                                 marker->transform.rotation())
                                        : gc.world().Instantiate(prefab);
            gc.partySlot(n) = object;
            if (object->GetComponent<BaseCharacterClass>()) FillFromRoster(gc, pm, n, *object, false);
        });
}

void flow::CopyBackRoster(GameController& gc) { Inventory::SaveAll(gc.world()); }
