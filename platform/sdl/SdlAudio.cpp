#include "platform/sdl/SdlAudio.hpp"

#include <algorithm>
#include <cstring>

#include "platform/engine/Application.hpp"
#include "platform/engine/Audio.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

SdlAudio::SdlAudio(const Content& content) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error_ = SDL_GetError();
        return;
    }
    rate_ = have.freq;
    try {
        for (const ClipDescription& c : ClipsFromContent(content)) clips_[c.name] = SynthesizeClip(c, rate_);
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
    for (Voice& v : voices_) {
        if (v.finished || !v.samples || v.samples->empty()) continue;
        for (int i = 0; i < frames; ++i) {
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
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudio::Update(World& world) {
    if (!device_) return;
    World::Scope scope(world);
    const float master = AudioListener::volume;
    SDL_LockAudioDevice(device_);
    // Sources that are gone stop their voices.
    for (Tracked& t : tracked_)
        if (!t.source && t.voice >= 0) voices_[static_cast<size_t>(t.voice)].finished = true;
    std::erase_if(tracked_, [](const Tracked& t) { return !t.source; });
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>(true)) {
        auto it = std::find_if(tracked_.begin(), tracked_.end(), [s](const Tracked& t) { return t.source.get() == s; });
        if (it == tracked_.end()) {
            tracked_.push_back({Ref<AudioSource>(s), 0, -1});
            it = tracked_.end() - 1;
        }
        Tracked& t = *it;
        const bool audible = s->isPlaying() && s->isActiveAndEnabled();
        if (s->played().size() != t.played && audible) {
            // A new start (or a one-shot) since the last frame: a fresh voice for its clip.
            t.played = s->played().size();
            if (t.voice >= 0) voices_[static_cast<size_t>(t.voice)].finished = true;
            auto clip = clips_.find(s->played().back());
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
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].finished) {
            moved[i] = static_cast<int>(kept.size());
            kept.push_back(voices_[i]);
        }
    voices_.swap(kept);
    for (Tracked& t : tracked_)
        if (t.voice >= 0) t.voice = moved[static_cast<size_t>(t.voice)];
    SDL_UnlockAudioDevice(device_);
}
