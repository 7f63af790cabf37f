#pragma once
// The window's sound: the engine's mixer (AudioMixer.hpp) fed to SDL's audio device. The mixer
// is brought up to date once a frame under the device lock and mixed in SDL's audio callback.
// Headless runs do not create one, so they play nothing.
#include <SDL.h>

#include <memory>
#include <string>

class AudioMixer;
class Content;
class World;

class SdlAudio {
public:
    explicit SdlAudio(const Content& content);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // Once per frame, after the world's step: starts, stops and re-levels the voices.
    void Update(World& world);

private:
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    std::string error_;
    // Guarded by the device lock: the callback mixes it.
    std::unique_ptr<AudioMixer> mixer_;
};
