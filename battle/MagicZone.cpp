/*
 * Keeps a barrier that shields the heroes of one side from magic. Start collects the caster's side
 * into team and sets magicShielded on its members; time in Update or damage in TakeDamage ends the
 * barrier through RemoveShield, which clears those flags and destroys the object. Sides are told
 * apart by which peer owns a hero, so offline all heroes form one side. Covers applies the same
 * test when ForSide looks for a unit's zone.
 */
#include "battle/MagicZone.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"

REGISTER_COMPONENT(MagicZone) {
    t.Field("maxDuration", &MagicZone::maxDuration).Doc("Battle seconds the barrier lasts.")
        .Field("maxHealth", &MagicZone::maxHealth).Doc("The barrier's pool of magic damage at the start.")
        .Field("currentHealth", &MagicZone::currentHealth)
            .Doc("What is left of the pool; the barrier ends when a hit drives it below 0.")
        .Field("caster", &MagicZone::caster)
            .Doc("The Paladin who cast the barrier; its side's heroes are the ones covered.");
}

MagicZone* MagicZone::Find(World& world) {
    GameObject* o = world.FindWithTag("MagicZone");
    return o ? o->GetComponent<MagicZone>() : nullptr;
}

namespace {
// Whether this peer owns the hero (offline every hero is ours).
bool OwnedHere(const GameObject& hero) {
    const auto* view = hero.GetComponent<NetworkView>();
    return !view || view->IsMine();
}
}  // namespace

bool MagicZone::Covers(const GameObject& unit) const {
    // Compares "ours" with "ours": two heroes that both belong to another peer match as well.
    if (const GameObject* c = caster.get()) return OwnedHere(*c) == OwnedHere(unit);
    // The caster left the field: the side is the one the zone shields.
    for (const Ref<GameObject>& member : team)
        if (const GameObject* hero = member.get()) return OwnedHere(*hero) == OwnedHere(unit);
    // With neither caster nor any team member left, the zone counts as this peer's own.
    return OwnedHere(unit);
}

MagicZone* MagicZone::ForSide(World& world, const GameObject& unit) {
    for (GameObject* o : world.FindGameObjectsWithTag("MagicZone"))
        if (auto* zone = o->GetComponent<MagicZone>())
            if (!zone->removed_ && zone->Covers(unit)) return zone;
    return nullptr;
}

void MagicZone::Start() {
    // The caster's side: the heroes owned by the same peer as the caster.
    const GameObject* c = caster.get();
    // A zone without a caster shields this peer's heroes, in line with the last case of Covers.
    const bool casterMine = !c || OwnedHere(*c);
    team.clear();
    for (GameObject* hero : world().FindGameObjectsWithTag("Player")) {
        if (!hero->GetComponent<BaseCharacterClass>()) continue;
        if (OwnedHere(*hero) != casterMine) continue;
        team.push_back(hero);
        if (auto* h = hero->GetComponent<PlayerCharHealth>()) h->magicShielded = true;
    }
}

void MagicZone::Update() {
    if (GameController::frozen) return;
    // Counts battle time: at battleSpeed 2, a maxDuration of 10 is over after about 5 seconds of
    // world time.
    timer += world().deltaTime() * GameController::battleSpeed;
    if (timer > static_cast<float>(maxDuration)) RemoveShield();
}

void MagicZone::TakeDamage(int32_t amount) {
    currentHealth -= amount;
    if (currentHealth < 0) RemoveShield();
}

void MagicZone::RemoveShield() {
    if (removed_) return;
    // Set before the rest, so a time-out and a fatal hit in the same frame remove the zone once,
    // and ForSide passes over it from here on.
    removed_ = true;
    for (const Ref<GameObject>& member : team)
        if (GameObject* hero = member.get())
            if (auto* h = hero->GetComponent<PlayerCharHealth>()) h->magicShielded = false;
    world().Destroy(gameObject());
}
