#pragma once
// Steps the ranged heroes' spell routines share. A spell routine may run on another host than
// its hero (the ultimate runs some on the game controller), so it ties itself to its hero: the
// engine ends it once the hero is gone, and its lock gives the battle back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MainCamera.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Routine.hpp"

class BaseCharacterClass;
class BattleLock;

namespace spellsteps {

// A copy of a template at a place, with the template's own rotation (or the given one).
GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at);
GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at, Quaternion rotation);

// The spell's banner (started on the hero).
void Announce(BaseCharacterClass& hero, const std::string& bannerText);
// The casting ring at the hero's feet; a child of the hero when attached.
void CastingRing(BaseCharacterClass& hero, const Prefab& ring, bool attached = false);
// The combo pop-up at the hero, with the hero's rotation.
void ComboText(BaseCharacterClass& hero, const Prefab& comboText);
// A ranged spell's opening: the lock taken, the banner, in a combo the camera on the hero (not
// while the ultimate runs), the casting ring, in a combo the combo pop-up.
void OpenCast(BaseCharacterClass& hero, BattleLock& lock, const std::string& bannerText, const Prefab& ring,
              const Prefab& comboText);
// Frames `target` in `mode` (a null target keeps the camera's target).
void Camera(World& world, CameraModes mode, GameObject* target = nullptr);
// The spell's release: unless the ultimate runs (it releases both itself), the spell's lock is
// cleared and the camera is the player's again.
void Unlock(World& world, BattleLock& lock);

// A spell's combo follow-up, awaited by the spell: the hero's swing timer empties; 0.2 s later
// it swings, and 0.3 s after that strike gets the combo damage (online scaled by roll rollIndex
// of the cast); then 0.3 s.
Routine ComboFollowUp(BaseCharacterClass& hero, const std::vector<float>& multipliers, size_t rollIndex, bool online,
                      std::function<void(int32_t comboDamage)> strike);

// The end of the ultimate that the casters' whirlwind calls: the game controller's EndUlt
// (without a controller, the lock and the camera are released).
void EndUltimate(World& world);

// The casters' whirlwind: with a target, the lock, banner "Cyclone", focus and ring, 1 s;
// then (target still there) the enemies of that moment are listed, the whirlwind shows, and
// after 3 s they take tick as magic five times 0.5 s apart. 0.1 s, 4 s more with a target,
// then the end of the ultimate.
Routine Whirlwind(Ref<BaseCharacterClass> hero, int32_t tick, Prefab cyclone, Prefab castingRing);

}  // namespace spellsteps
