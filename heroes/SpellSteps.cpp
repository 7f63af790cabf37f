#include "heroes/SpellSteps.hpp"

#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/World.hpp"

namespace spellsteps {

GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at) {
    if (!prefab) return nullptr;
    return world.Instantiate(prefab, at, Quaternion::Euler(prefab.spec()->rotation));
}

GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at, Quaternion rotation) {
    if (!prefab) return nullptr;
    return world.Instantiate(prefab, at, rotation);
}

void Lock() { GameController::frozen = true; }

void Announce(BaseCharacterClass& hero, const std::string& bannerText) {
    if (SpellAnnouncer* banner = hero.spellAnnouncer.get()) hero.StartRoutine(banner->AnnounceSpell(bannerText));
}

void CastingRing(BaseCharacterClass& hero, const Prefab& ring, bool attached) {
    if (!ring) return;
    Vector3 at = hero.gameObject()->transform.position() + Vector3::up() * 0.05f;
    hero.world().Instantiate(ring, at, Quaternion::Euler(ring.spec()->rotation), attached ? hero.gameObject() : nullptr);
}

void ComboText(BaseCharacterClass& hero, const Prefab& comboText) {
    Spawn(hero.world(), comboText, hero.gameObject()->transform.position(), hero.gameObject()->transform.rotation());
}

void Camera(World& world, CameraModes mode, GameObject* target) {
    MainCamera* camera = MainCamera::Find(world);
    if (!camera) return;
    if (target) camera->camTarget = target;
    camera->cameraMode = mode;
}

void Unlock(World& world) {
    GameController* gc = GameController::gameController.get();
    if (gc && gc->ulting) return;
    GameController::frozen = false;
    Camera(world, CameraModes::Manual);
}

void EndUltimate(World& world) {
    if (GameController* gc = GameController::gameController.get()) {
        gc->EndUlt();
        return;
    }
    GameController::frozen = false;
    Camera(world, CameraModes::Manual);
}

}  // namespace spellsteps
