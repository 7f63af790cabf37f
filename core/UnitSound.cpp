/*
 * Routes voice and effect requests to one installed player function, and drops them while none is
 * installed.
 */
#include "core/UnitSound.hpp"

namespace unit_sound {
namespace {
// Null before any dynamic initialisation runs, so a static registration elsewhere is not
// overwritten.
Player g_play = nullptr;

void Play(GameObject& unit, UnitClip clip, Channel channel) {
    if (g_play) g_play(unit, clip, channel);
}
}  // namespace

bool SetPlayer(Player play) {
    g_play = play;
    return true;
}

void PlayVoice(GameObject& unit, UnitClip clip) { Play(unit, clip, Channel::Voice); }
void PlayEffect(GameObject& unit, UnitClip clip) { Play(unit, clip, Channel::Effects); }

}  // namespace unit_sound
