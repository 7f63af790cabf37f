#pragma once
#include "platform/engine/WorldLocal.hpp"
// Scene music. Each scene's music object carries FadeMusic beside its audio source and
// KeepAcrossScenes, so the playing music outlives its scene until a later music takes over:
// menu music keeps playing from one menu scene to the next, any other change cross-fades over
// 1 / rate seconds of game time (paused, the fade stands still).
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

class AudioSource;

class FadeMusic : public Component {
public:
    // The music that is playing now.
    static WorldLocal<Ref<FadeMusic>> fadeMusic;

    // Blend progress per second.
    float rate = 0.2f;
    bool mainMenuMusic = false;

    void Start() override;
    Routine FadeOldMusic();
    // Detaches the music from its parent so that it can survive scene loads.
    void UnparentFromBattlemanager();

    AudioSource* source() const;
};

// Marks its object to survive scene loads when the object first runs (a child is detached
// first: only a root object survives).
class KeepAcrossScenes : public Component {
public:
    void Start() override;
};

// Picks the scene's track by campaign progress: tracks[0] up to 10 stages cleared, then one
// more track above each further ten.
class ChangeMusicByProgress : public Component {
public:
    std::vector<std::string> tracks;
    Ref<AudioSource> src;
    void Start() override;
    static size_t TrackFor(int levelsCleared);
};
