#pragma once
// Small pieces the boss routines share: an effect fixed to the caster, and the tint of an
// enraged caster's model.
#include <cstdint>

#include "enemies/EnemyTurn.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

namespace boss_casts {

// A copy of the effect at a point and rotation, made a child of the caster keeping its world
// placement; nullptr without a template.
GameObject* AttachEffect(EnemyTurn& caster, const Prefab& effect, Vector3 at, Quaternion rotation);

// Every model of the caster's figure takes the colour.
void TintFigure(GameObject& caster, Color color);

}  // namespace boss_casts
