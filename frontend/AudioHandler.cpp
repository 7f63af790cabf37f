/*
 * Connects the battle's sound requests to a unit's own audio sources. The player installed with
 * unit_sound maps the requested clip to a field of the unit's AudioHandler and the requested
 * channel to PlayVoice or PlayEffect. Both end in PlayOn, after the sources have been sorted into
 * channels by Start or by the first play, whichever comes sooner.
 */
#include "frontend/AudioHandler.hpp"

#include "core/UnitSound.hpp"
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

namespace {
// The sound set's field of each clip, in the order of UnitClip.
std::string AudioHandler::* const kClipFields[] = {
    &AudioHandler::voiceSound1,  &AudioHandler::voiceSound2,  &AudioHandler::voiceSound3, &AudioHandler::attackSound1,
    &AudioHandler::attackSound2, &AudioHandler::attackSound3, &AudioHandler::hitSound,    &AudioHandler::deathSound,
};

// The battle and the units play their clips through the unit's own sound set.
[[maybe_unused]] const bool kPlayerSet =
    unit_sound::SetPlayer([](GameObject& unit, UnitClip clip, unit_sound::Channel channel) {
        auto* audio = unit.GetComponent<AudioHandler>();
        if (!audio) return;
        // The enum's value is the index here, so UnitClip and kClipFields must change together and
        // keep the same order.
        const std::string& name = audio->*kClipFields[static_cast<size_t>(clip)];
        if (channel == unit_sound::Channel::Voice)
            audio->PlayVoice(name);
        else
            audio->PlayEffect(name);
    });
}  // namespace

void AudioHandler::Start() { SortSources(); }

void AudioHandler::SortSources() {
    voiceAudio = {};
    effectsAudio = {};
    for (AudioSource* s : gameObject()->GetComponentsInChildren<AudioSource>(true)) {
        // Without the empty test, a source with no clip would match an unset voiceSound1 and
        // become the voice.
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
    // Sorting is repeated only while both channels are empty. A unit with effects but no voice
    // source keeps a null voice channel, and PlayOn ignores the request.
    if (!voiceAudio && !effectsAudio) SortSources();
    PlayOn(voiceAudio.get(), clip);
}

void AudioHandler::PlayEffect(const std::string& clip) {
    if (!voiceAudio && !effectsAudio) SortSources();
    PlayOn(effectsAudio.get(), clip);
}
