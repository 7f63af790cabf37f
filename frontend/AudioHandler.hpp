#pragma once
// A unit's sound: its clips (editor content) and the two channels its audio sources are sorted
// into in the first frame: the source whose clip is voiceSound1 is the voice, every other one
// the effects channel (the last such source wins). Playing sets the clip on the channel and
// starts it, which cuts off whatever that channel was playing.
#include <string>

#include "platform/engine/GameObject.hpp"

class AudioSource;

class AudioHandler : public Component {
public:
    std::string voiceSound1, voiceSound2, voiceSound3;
    std::string attackSound1, attackSound2, attackSound3;
    std::string hitSound, deathSound;

    Ref<AudioSource> voiceAudio;
    Ref<AudioSource> effectsAudio;

    void Start() override;
    // Sorts the unit's audio sources into the two channels (the first frame does it; callers
    // that play before that frame may run it themselves).
    void SortSources();
    // Puts a clip on a channel and plays it; nothing when the channel or the clip is missing.
    void PlayVoice(const std::string& clip);
    void PlayEffect(const std::string& clip);
};
