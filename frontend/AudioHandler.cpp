#include "frontend/AudioHandler.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(AudioHandler) {
    using A = AudioHandler;
    t.Field("voiceSound1", &A::voiceSound1)
        .Field("voiceSound2", &A::voiceSound2)
        .Field("voiceSound3", &A::voiceSound3)
        .Field("attackSound1", &A::attackSound1)
        .Field("attackSound2", &A::attackSound2)
        .Field("attackSound3", &A::attackSound3)
        .Field("hitSound", &A::hitSound)
        .Field("deathSound", &A::deathSound);
}

void AudioHandler::Start() { SortSources(); }

void AudioHandler::SortSources() {
    voiceAudio = {};
    effectsAudio = {};
    for (AudioSource* s : gameObject()->GetComponentsInChildren<AudioSource>(true)) {
        if (!voiceSound1.empty() && s->clip == voiceSound1)
            voiceAudio = s;
        else
            effectsAudio = s;
    }
}

namespace {
void PlayOn(AudioSource* channel, const std::string& clip) {
    if (!channel || clip.empty()) return;
    channel->clip = clip;
    channel->Play();
}
}  // namespace

void AudioHandler::PlayVoice(const std::string& clip) {
    if (!voiceAudio && !effectsAudio) SortSources();
    PlayOn(voiceAudio.get(), clip);
}

void AudioHandler::PlayEffect(const std::string& clip) {
    if (!voiceAudio && !effectsAudio) SortSources();
    PlayOn(effectsAudio.get(), clip);
}
