#include "bosses/BossCasts.hpp"

#include "battle/Explosion.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace boss_casts {

GameObject* ThrowBolt(EnemyTurn& caster, const Prefab& bolt, float up, float ahead, GameObject* target,
                      int32_t damage, bool withLevel) {
    if (!bolt) return nullptr;
    Transform& self = caster.gameObject()->transform;
    const Vector3 from = self.position() + Vector3::up() * up + self.forward() * ahead;
    GameObject* b = caster.world().Instantiate(bolt, from, self.rotation());
    if (auto* shot = b->GetComponent<Explosion>()) {
        shot->target = target;
        shot->damage = damage;
        if (withLevel) shot->level = caster.level;
    }
    return b;
}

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
