/*
 * Opens a mono float output whose samples SDL's audio thread pulls from the mixer through
 * Callback, while the frame loop changes that same mixer in Update under the device lock.
 */
#include "platform/sdl/SdlAudio.hpp"

#include "platform/engine/AudioMixer.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"

SdlAudio::SdlAudio(const Content& content) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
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
    // The device opens paused, so the callback cannot run before the mixer it uses exists; the
    // unpausing has to stay last.
    mixer_ = std::make_unique<AudioMixer>(content, have.freq);
    error_ = mixer_->error();
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // SDL counts bytes, the mixer samples: 4096 bytes are 1024 floats.
    audio->mixer_->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void SdlAudio::Update(World& world) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->Update(world);
    SDL_UnlockAudioDevice(device_);
}
