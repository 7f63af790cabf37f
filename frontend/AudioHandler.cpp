#include "frontend/AudioHandler.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(AudioHandler) {
    using A = AudioHandler;
    t.Field("voiceSound1", &A::voiceSound1)
        .Doc("The unit's first voice clip; the audio source that holds it becomes the voice channel.")
        .Field("voiceSound2", &A::voiceSound2)
        .Doc("The unit's second voice clip.")
        .Field("voiceSound3", &A::voiceSound3)
        .Doc("The unit's third voice clip.")
        .Field("attackSound1", &A::attackSound1)
        .Doc("The unit's first attack sound clip.")
        .Field("attackSound2", &A::attackSound2)
        .Doc("The unit's second attack sound clip.")
        .Field("attackSound3", &A::attackSound3)
        .Doc("The unit's third attack sound clip.")
        .Field("hitSound", &A::hitSound)
        .Doc("The clip played when the unit is hit.")
        .Field("deathSound", &A::deathSound)
        .Doc("The clip played when the unit dies.");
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
