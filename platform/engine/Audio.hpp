#pragma once
// Sound without sound files: every clip is synthesised from a short description in content
// (a waveform, a pitch, an envelope; music as a sequence of notes), and the listener volume
// scales everything heard. Audio sources (Looks.hpp) name clips; the window's audio backend
// plays what they start. Headless runs play nothing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class Content;

// The listener volume is AudioListener::volume (Application.hpp).

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ClipNote {
    // Semitones above A4 (440 Hz); a rest when rest is set.
    float semitone = 0;
    float beats = 1;
    bool rest = false;
};

struct ClipDescription {
    std::string name;
    Waveform wave = Waveform::Sine;
    // Start and end pitch of a single-tone clip (a sweep when they differ), Hz.
    float frequency = 440;
    float endFrequency = 0;  // 0: the same as frequency
    // Envelope, seconds; sustain is a level 0..1 held until the release.
    float attack = 0.01f, decay = 0.05f, sustain = 0.6f, release = 0.1f;
    float duration = 0.3f;
    float volume = 0.5f;
    // Low-pass cutoff, Hz (0: none): softens noise into thumps and square waves into reeds.
    float cutoff = 0;
    // Music: notes played one after another at this tempo (beats per minute); each note gets
    // the envelope above. Empty for a single tone.
    std::vector<ClipNote> notes;
    float tempo = 120;
};

// Samples of one clip, mono floats in [-1, 1] at the given rate. Deterministic: noise uses a
// fixed seed.
std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate);

// The clip descriptions of the content's "SoundBank" template (its SoundBank component's
// clips); empty when there is none. Throws std::runtime_error naming the clip and key that do
// not fit.
std::vector<ClipDescription> ClipsFromContent(const Content& content);
// One description from its JSON form, e.g.
//   {"name": "Hit", "wave": "Noise", "frequency": 200, "duration": 0.15}
//   {"name": "MenuTheme", "wave": "Triangle", "tempo": 96, "notes": ["C4:1", "E4:1", "-:1"]}
//   {"name": "golemHit", "wave": "Noise", "cutoff": 600, "duration": 0.12}
ClipDescription ClipFromJson(const nlohmann::json& j, const std::string& where);

// The clips of the game, as content writes them (the "SoundBank" template carries one).
class SoundBank : public Component {
public:
    std::vector<ClipDescription> clips;
};
class LoadContext;
void Read(const nlohmann::json& j, ClipDescription& out, LoadContext& ctx);
