#pragma once
// A unit's sounds, as the battle and the units play them: they name one clip of the unit's own
// sound set and the channel it goes on. The sound component (front end) fills in the player at
// start-up; on a unit without a sound set, or in a build without the front end, playing does
// nothing.

class GameObject;

// The clips of a unit's sound set, by the names its template gives them.
enum class UnitClip { voiceSound1, voiceSound2, voiceSound3, attackSound1, attackSound2, attackSound3, hitSound, deathSound };

namespace unit_sound {

enum class Channel { Voice, Effects };
using Player = void (*)(GameObject& unit, UnitClip clip, Channel channel);
// The front end's player; returns true so that a static registration can hold it.
bool SetPlayer(Player play);

void PlayVoice(GameObject& unit, UnitClip clip);
void PlayEffect(GameObject& unit, UnitClip clip);

// Voice n and attack sound n of the set (1, 2, else 3).
constexpr UnitClip Voice(int n) {
    return n == 1 ? UnitClip::voiceSound1 : n == 2 ? UnitClip::voiceSound2 : UnitClip::voiceSound3;
}
constexpr UnitClip Attack(int n) {
    return n == 1 ? UnitClip::attackSound1 : n == 2 ? UnitClip::attackSound2 : UnitClip::attackSound3;
}

}  // namespace unit_sound
