/*
 * Turns what the audio sources of a world have started into mono samples. The constructor
 * synthesises the bank once into clips_, and voices point into that map, so its entries must
 * outlive them. Update compares each source's growing start lists with the counts it remembered
 * and adds, ends or re-levels voices. Mix then advances those voices and sums them, so it plays
 * the state left by the last Update.
 */
#include "platform/engine/AudioMixer.hpp"

#include <algorithm>
#include <cstring>

#include "platform/engine/Application.hpp"
#include "platform/engine/Audio.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

// A failure is kept as text instead of thrown on, so the mixer still runs; names without a clip
// then simply make no sound.
AudioMixer::AudioMixer(const Content& content, int sampleRate) : rate_(sampleRate) {
    try {
        for (const ClipDescription& c : ClipsFromContent(content)) clips_[c.name] = SynthesizeClip(c, rate_);
    } catch (const std::exception& e) {
        error_ = e.what();
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
    for (Voice& v : voices_) {
        if (v.finished || !v.samples || v.samples->empty()) continue;
        for (int i = 0; i < frames; ++i) {
            // The end is tested before reading, so a looping voice wraps to sample 0 within the
            // same buffer without a gap.
            if (v.position >= v.samples->size()) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.position = 0;
            }
            out[i] += (*v.samples)[v.position++] * v.volume;
        }
    }
    // Clamped only after all voices are summed: 0.8 and 0.7 together give 1.5, heard as 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Update(World& world) {
    World::Scope scope(world);
    const float master = AudioListener::volume;
    // Sources that are gone stop their voices.
    for (Tracked& t : tracked_)
        if (!t.source && t.voice >= 0) voices_[static_cast<size_t>(t.voice)].finished = true;
    std::erase_if(tracked_, [](const Tracked& t) { return !t.source; });
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>(true)) {
        auto it = std::find_if(tracked_.begin(), tracked_.end(), [s](const Tracked& t) { return t.source.get() == s; });
        if (it == tracked_.end()) {
            tracked_.push_back({Ref<AudioSource>(s), 0, 0, -1});
            it = tracked_.end() - 1;
        }
        Tracked& t = *it;
        // One-shots since the last frame: each its own voice, heard to its end.
        for (; t.oneShots < s->oneShots().size(); ++t.oneShots) {
            const std::string& name = s->oneShots()[t.oneShots];
            started_.push_back(name);
            // An inactive source's one-shot is still counted and listed as started, but gets no
            // voice.
            if (!s->isActiveAndEnabled()) continue;
            if (auto clip = clips_.find(name); clip != clips_.end())
                voices_.push_back({&clip->second, 0, s->volume * master, false, false});
        }
        // Starts by Play: the last one since the last frame replaces the source's own voice.
        const size_t plays = s->played().size() - s->oneShots().size();
        // The played list holds one-shots too, so 5 entries with 2 one-shots mean 3 starts by
        // Play.
        const bool audible = s->isPlaying() && s->isActiveAndEnabled();
        if (plays != t.played && audible) {
            t.played = plays;
            if (t.voice >= 0) voices_[static_cast<size_t>(t.voice)].finished = true;
            const std::string& name = s->clip;
            started_.push_back(name);
            auto clip = clips_.find(name);
            t.voice = -1;
            if (clip != clips_.end()) {
                voices_.push_back({&clip->second, 0, s->volume * master, s->loop, false});
                t.voice = static_cast<int>(voices_.size()) - 1;
            }
        }
        if (t.voice >= 0) {
            Voice& v = voices_[static_cast<size_t>(t.voice)];
            if (!audible) v.finished = true;
            v.volume = s->volume * master;
        }
    }
    // Finished voices go; the sources' indices follow their voices.
    std::vector<int> moved(voices_.size(), -1);
    std::vector<Voice> kept;
    // With voices 0, 1, 2 and 1 finished, moved becomes 0, -1, 1, so a source whose voice ended
    // falls back to -1.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].finished) {
            moved[i] = static_cast<int>(kept.size());
            kept.push_back(voices_[i]);
        }
    voices_.swap(kept);
    for (Tracked& t : tracked_)
        if (t.voice >= 0) t.voice = moved[static_cast<size_t>(t.voice)];
}
