/*
 * Brings a caster to the front by trading home positions and list slots with the front man of its
 * side. SwapToFront chooses between two forms: TankSwap works on the party list and the spell
 * bar's frames, TankSwapAsEnemy on the target array and the targetable flags. Both move the units
 * through ExchangePlaces and find their slots by pointer in the lists of the current
 * BattleManager. Without a BattleManager nothing is swapped.
 */
#include "heroes/TankSwap.hpp"

#include <utility>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/World.hpp"

namespace tank_swap {

namespace {

constexpr int kFrontSlots = 5;
constexpr int kAllSlots = 10;

// Home, walk target and targetable flag of a unit: its hero component, else its enemy
// component; all empty for a unit with neither.
struct Place {
    // These point into the unit's live component, so a Place is for use at once and not for
    // keeping. home and walk are set together, so a test of home covers both.
    Vector3* home = nullptr;
    Vector3* walk = nullptr;
    bool* targetable = nullptr;
};

Place PlaceOf(GameObject& unit) {
    if (auto* hero = unit.GetComponent<BaseCharacterClass>()) return {&hero->startPosition, &hero->targetPos, &hero->targetable};
    if (auto* enemy = unit.GetComponent<EnemyController>()) return {&enemy->startPosition, &enemy->targetPos, &enemy->targetable};
    return {};
}

// Each takes the other's current position as its new home and walks there.
void ExchangePlaces(GameObject& a, GameObject& b) {
    // With a at x = 2 and b at x = 5, a gets home and walk target 5 and b gets 2. A unit without
    // either component keeps its place, while the other one still gets its new home.
    const Vector3 atA = a.transform.position();
    const Vector3 atB = b.transform.position();
    Place pa = PlaceOf(a);
    Place pb = PlaceOf(b);
    if (pb.home) *pb.home = *pb.walk = atA;
    if (pa.home) *pa.home = *pa.walk = atB;
}

bool Stands(GameObject* hero) {
    if (!hero) return false;
    auto* health = hero->GetComponent<PlayerCharHealth>();
    return health && !health->dead;
}

// An empty slot reaches counts as null, so the predicate has to accept null. A list shorter than
// the slot range ends the search early.
template <class Pred>
GameObject* FirstOf(const std::vector<Ref<GameObject>>& list, bool tenHeroes, Pred counts) {
    const int end = tenHeroes ? kAllSlots : kFrontSlots;
    for (int k = 0; k < end && static_cast<size_t>(k) < list.size(); ++k)
        if (GameObject* unit = list[static_cast<size_t>(k)].get(); counts(unit)) return unit;
    return nullptr;
}

// Gives -1 for a unit that is not in the list; callers must test for it before they index.
int SlotOf(const std::vector<Ref<GameObject>>& list, const GameObject* unit) {
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == unit) return static_cast<int>(k);
    return -1;
}

SpellBarManager* BarOf(BattleManager& battle) {
    if (SpellBarManager* bar = battle.spellMngr.get()) return bar;
    GameObject* holder = battle.world().FindWithTag("SpellBarManager");
    return holder ? holder->GetComponent<SpellBarManager>() : nullptr;
}

}  // namespace

GameObject* FirstPartyMemberAlive() {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return nullptr;
    return FirstOf(battle->party, battle->tenManBoss, Stands);
}

// Health plays no part here: a dead unit that still fills its slot counts as the front man.
GameObject* FirstPartyMemberAliveRemote() {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return nullptr;
    return FirstOf(battle->targets, battle->tenManBoss, [](GameObject* u) { return u != nullptr; });
}

bool TankSwap(GameObject& caster) {
    BattleManager* battle = BattleManager::bm.get();
    GameObject* front = FirstPartyMemberAlive();
    if (!battle || !front || front == &caster) return false;
    ExchangePlaces(*front, caster);
    const int m = SlotOf(battle->party, front);
    const int s = SlotOf(battle->party, &caster);
    if (m < 0 || s < 0) return true;
    std::swap(battle->party[static_cast<size_t>(m)], battle->party[static_cast<size_t>(s)]);
    // With the front man in slot 0 and the caster in slot 3, list entries 0 and 3 trade, then
    // frames 0 and 3, so a frame keeps the index of its hero.
    if (m < kAllSlots && s < kAllSlots)
        if (SpellBarManager* bar = BarOf(*battle)) std::swap(bar->Frame(m), bar->Frame(s));
    return true;
}

bool TankSwapAsEnemy(GameObject& caster, GameObject* frontMan) {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return false;
    bool swapped = false;
    const int m = frontMan ? SlotOf(battle->targets, frontMan) : -1;
    const int s = SlotOf(battle->targets, &caster);
    if (frontMan && frontMan != &caster && m >= 0 && s >= 0) {
        std::swap(battle->targets[static_cast<size_t>(m)], battle->targets[static_cast<size_t>(s)]);
        if (bool* flag = PlaceOf(*frontMan).targetable) *flag = false;
        if (bool* flag = PlaceOf(caster).targetable) *flag = true;
        ExchangePlaces(*frontMan, caster);
        swapped = true;
    }
    // The player picks a new target.
    battle->target = Ref<GameObject>();
    return swapped;
}

bool SwapToFront(BaseCharacterClass& caster) {
    GameObject& self = *caster.gameObject();
    if (!caster.OnlineBattle() || caster.IsMine()) {
        GameObject* front = FirstPartyMemberAlive();
        return front && front != &self && TankSwap(self);
    }
    GameObject* front = FirstPartyMemberAliveRemote();
    return front && front != &self && TankSwapAsEnemy(self, front);
}

}  // namespace tank_swap
