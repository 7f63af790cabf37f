// The roster manager's side that reads the live heroes: the copy of the heroes back into the
// roster after a battle, a hero's class, and the free Knight a new player starts with (whom
// the first story scene names).
#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "flow/RosterFlow.hpp"
#include "frontend/story/StoryManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace flow {

void GetPartyStats(PartyManager& pm) {
    GameController* gc = GameController::gameController.get();
    if (!gc) {
        // Without the controller there are no hero slots to read: an empty slot would clear
        // the entry, so the roster stays as it is.
        pm.world().services().Log("GetPartyStats without a game controller: the roster is kept as it is");
        Save(pm);
        return;
    }
    // In a battle scene a roster entry without a live object is a hero who stayed home: it gets
    // its placeholder first, so the copy-back never clears it.
    if (BattleManager::bm) gc->SpawnGhosts();
    pm.partyHealth.clear();
    for (int n = 1; n <= 10; ++n) {
        RosterEntry e = pm.entry(n);
        GameObject* hero = gc->partySlot(n).get();
        if (!hero) {
            e.charClass.clear();
            e.name.clear();
            e.unitID = e.level = e.exp = 0;
            e.spell1Points = e.spell2Points = e.spell3Points = 0;
            e.spell1ID = e.spell2ID = 0;
            // The upgrade counts stay: only the Item IDs are cleared, and the bonus stacks
            // that came with those items.
            for (int s = e.firstSlot; s < e.firstSlot + 4; ++s) pm.slotID(s) = 0;
            if (static_cast<size_t>(n) <= pm.currentlyEquippedStacks.size()) pm.EquippedStacksOf(n).clear();
            continue;
        }
        auto* unit = hero->GetComponent<BaseCharacterClass>();
        auto* stats = hero->GetComponent<Character1Stats>();
        if (!unit || !stats) {
            // Not a hero we can read (a pet in the slot): the entry keeps what it holds.
            pm.world().services().Log("GetPartyStats: " + hero->name + " in slot " + std::to_string(n) +
                                      " is not a hero; its roster entry is kept");
            continue;
        }
        e.charClass = GetClass(pm, hero);
        e.unitID = unit->unitID;
        e.level = stats->currentLevel;
        e.exp = stats->currentExp;
        e.name = stats->uniqueName;
        e.spell1Points = stats->spell1Points;
        e.spell2Points = stats->spell2Points;
        e.spell3Points = stats->spell3Points;
        e.spell1ID = unit->Spell1ID;
        e.spell2ID = unit->Spell2ID;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        pm.partyHealth.push_back(health ? health->currentHealth : 0);
    }
    Save(pm);
}

std::string GetClass(const PartyManager&, const GameObject* hero) {
    if (!hero) return "";
    if (const heroclass::Row* row = heroclass::Of(hero)) return row->className;
    if (auto* unit = hero->GetComponent<BaseCharacterClass>()) return unit->charClass;
    return "";
}

void GiveFreeKnight(PartyManager& pm) {
    if (!pm.char1class.empty()) return;
    pm.NewUnit("Knight");
    GameController* gc = GameController::gameController.get();
    if (gc && gc->formation5Man.empty()) gc->SetDefaultFormation();
    // The king's sixth line of the first story scene names the new Knight.
    if (StoryManager* sm = StoryManager::sm.get()) {
        if (sm->scenes.size() > 1 && sm->scenes[1].size() > 5) {
            sm->scenes[1][5] = StoryDialogue(0, sm->nameOfTheKing,
                                             "Ive assigned " + pm.char1Name + " the knight to your unit to fight in combat.",
                                             CameraModes::Nullish);
        }
    }
}

}  // namespace flow
