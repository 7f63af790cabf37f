#pragma once
// The game's sound as heard: every clip of the content's sound bank synthesised once, and a
// voice for each start of an audio source of the world (a new clip, or a one-shot), mixed at the
// source's volume times the listener's. The window's audio backend feeds its device from Mix;
// tests and captures call it themselves, so what a player would hear can be measured headless.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Ref.hpp"

class AudioSource;
class Content;
class World;

class AudioMixer {
public:
    AudioMixer(const Content& content, int sampleRate);

    int sampleRate() const { return rate_; }
    // Why the bank could not be read ("" when it was).
    const std::string& error() const { return error_; }
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    // Once per frame, after the world's step: starts, stops and re-levels the voices.
    void Update(World& world);
    // The next frames of mono output, each in [-1, 1].
    void Mix(float* out, int frames);
    // The clips started so far, in order (a clip the bank lacks counts too: it is what the
    // game asked for).
    const std::vector<std::string>& started() const { return started_; }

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
        size_t oneShots = 0;
        int voice = -1;
    };
    int rate_;
    std::string error_;
    std::map<std::string, std::vector<float>> clips_;
    std::vector<Voice> voices_;
    std::vector<Tracked> tracked_;
    std::vector<std::string> started_;
};
