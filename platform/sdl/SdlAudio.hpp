#pragma once
// The window's sound: it synthesises every clip of the content's sound bank once at start and
// plays what the world's audio sources start, mixed in SDL's audio callback at each source's
// volume times the listener's. Headless runs do not create one, so they play nothing.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.hpp"

class AudioSource;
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
    struct Voice {
        const std::vector<float>* samples = nullptr;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool finished = false;
    };
    struct Tracked {
        Ref<AudioSource> source;
        size_t played = 0;
        int voice = -1;
    };
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::string error_;
    std::map<std::string, std::vector<float>> clips_;
    // Guarded by the device lock: the callback reads them.
    std::vector<Voice> voices_;
    std::vector<Tracked> tracked_;
};
