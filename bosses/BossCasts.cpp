/*
 * Gives boss routines two helpers that work on the caster's object tree: one hangs a new effect
 * under it, the other recolours the models found there.
 */
#include "bosses/BossCasts.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace boss_casts {

GameObject* AttachEffect(EnemyTurn& caster, const Prefab& effect, Vector3 at, Quaternion rotation) {
    if (!effect) return nullptr;
    GameObject* e = caster.world().Instantiate(effect, at, rotation);
    e->SetParent(caster.gameObject(), true);
    return e;
}

void TintFigure(GameObject& caster, Color color) {
    for (Model* m : caster.GetComponentsInChildren<Model>(true)) m->color = color;
}

}  // namespace boss_casts
