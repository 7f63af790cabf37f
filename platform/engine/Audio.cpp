/*
 * Reads sound clips from JSON and computes their samples. ClipsFromContent finds the SoundBank
 * template and gives each entry to ClipFromJson, which checks it and reports errors with the place
 * they occurred. SynthesizeClip turns a checked description into samples, either one tone or a
 * tune of notes. Tone does the work for both, passing the oscillator through a low-pass filter and
 * scaling the result by envelope and volume.
 */
#include "platform/engine/Audio.hpp"

#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"


void Read(const nlohmann::json& j, ClipDescription& out, LoadContext&) {
    try {
        // Assigned only after the whole clip has parsed, so a failed read leaves out as it was.
        // The error text is kept when the exception changes type.
        out = ClipFromJson(j, "clip");
    } catch (const std::runtime_error& e) {
        throw FieldError(e.what());
    }
}

REGISTER_COMPONENT(SoundBank) {
    t.Field("clips", &SoundBank::clips)
        .Doc("The game's sound clips, each a name with a waveform, pitch, envelope and volume, or a tune of notes.");
}

namespace {
constexpr float kPi = 3.14159265358979f;

float Oscillator(Waveform wave, float phase, uint32_t& noise) {
    // Phase counts whole cycles, not radians, so its fraction is the place within the current
    // cycle.
    const float frac = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return std::sin(2.0f * kPi * frac);
        case Waveform::Square: return frac < 0.5f ? 1.0f : -1.0f;
        // Rises from -1 at the start of the cycle to 1 at the middle, then falls back.
        case Waveform::Triangle: return frac < 0.5f ? 4.0f * frac - 1.0f : 3.0f - 4.0f * frac;
        case Waveform::Saw: return 2.0f * frac - 1.0f;
        case Waveform::Noise:
            // A linear congruential step that relies on unsigned 32-bit wrap-around. The phase is
            // not used, so frequency has no effect on noise.
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly. Dividing by 2^23 gives 0 to just under 2, and
            // subtracting 1 centres it on zero.
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

float Envelope(const ClipDescription& c, float t, float length) {
    if (t < c.attack) return c.attack > 0 ? t / c.attack : 1.0f;
    // From here t counts from the end of the attack; at adds the attack back to compare with the
    // tone's length.
    t -= c.attack;
    // Attack and decay are tested before the release, so a tone no longer than the two together
    // never reaches its release.
    if (t < c.decay) return 1.0f - (1.0f - c.sustain) * (c.decay > 0 ? t / c.decay : 1.0f);
    const float releaseStart = length - c.release;
    const float at = t + c.attack;
    // Falls in a straight line from sustain to zero. With length 1, release 0.2 and sustain 0.5,
    // the level at 0.9 s is 0.25.
    if (at >= releaseStart && c.release > 0) return c.sustain * std::max(0.0f, (length - at) / c.release);
    return c.sustain;
}

// One tone into out, from frequency f0 to f1 over length seconds.
void Tone(const ClipDescription& c, float f0, float f1, float length, int rate, std::vector<float>& out) {
    const size_t n = static_cast<size_t>(length * static_cast<float>(rate));
    // Each tone starts from the same seed, so a clip gives the same samples every time.
    uint32_t noise = 0x2545F491u;
    float phase = 0;
    // A one-pole low-pass at the cutoff: dull thuds from noise, softer edges on square waves.
    const float smoothing = c.cutoff > 0 ? 1.0f - std::exp(-2.0f * kPi * c.cutoff / static_cast<float>(rate)) : 1.0f;
    float filtered = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The frequency moves linearly: a sweep from 440 to 220 is at 330 halfway.
        const float f = f0 + (f1 - f0) * (length > 0 ? t / length : 0.0f);
        // Moves the output part of the way to the oscillator's value. Without a cutoff smoothing
        // is 1 and the wave passes unchanged; a 1000 Hz cutoff at 44100 samples a second gives
        // about 0.13.
        filtered += smoothing * (Oscillator(c.wave, phase, noise) - filtered);
        out.push_back(c.volume * Envelope(c, t, length) * filtered);
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // changes.
        phase += f / static_cast<float>(rate);
    }
}

float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
    // Callers pass the field's current value as the fallback, so an absent key keeps the default.
    // A key of the wrong type is an error.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + ": " + key + ": expected a number");
    return j[key].get<float>();
}

// "A4", "C#5", "Eb3" -> semitones from A4.
float SemitoneOf(const std::string& name, const std::string& where) {
    // Offsets run from C to B within one octave, because octave numbers change at C and not at A.
    static const std::map<char, int> kLetters{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
    auto bad = [&] { return std::runtime_error(where + ": '" + name + "' is not a note (like C4, F#3 or Bb5)"); };
    if (name.size() < 2 || !kLetters.count(name[0])) throw bad();
    int s = kLetters.at(name[0]);
    size_t i = 1;
    if (name[i] == '#') s += 1, ++i;
    else if (name[i] == 'b') s -= 1, ++i;
    // Exactly one octave digit must end the name. The length test comes first and keeps name[i]
    // within the text.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') throw bad();
    // Octave 4 is the reference: C#5 is -9 + 1 + 12 = 4, and Eb3 is -5 - 1 - 12 = -18.
    return static_cast<float>(s + 12 * (name[i] - '4'));
}
}  // namespace

std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate) {
    std::vector<float> out;
    if (sampleRate <= 0) return out;
    if (clip.notes.empty()) {
        // An end frequency of 0 or less means a steady pitch.
        const float end = clip.endFrequency > 0 ? clip.endFrequency : clip.frequency;
        Tone(clip, clip.frequency, end, clip.duration, sampleRate, out);
        return out;
    }
    // Seconds per beat: a tempo of 120 gives 0.5 s.
    const float beat = 60.0f / (clip.tempo > 0 ? clip.tempo : 120.0f);
    for (const ClipNote& note : clip.notes) {
        const float length = note.beats * beat;
        if (note.rest) {
            // A rest uses the same rounding down as Tone, so it takes as many samples as a note of
            // equal length.
            out.insert(out.end(), static_cast<size_t>(length * static_cast<float>(sampleRate)), 0.0f);
            continue;
        }
        // Twelve semitones double the frequency: 12 gives 880 Hz and 3 gives about 523 Hz. Each
        // note is its own tone, with a fresh envelope. The clip's frequency and duration are not
        // used for tunes.
        const float f = 440.0f * std::pow(2.0f, note.semitone / 12.0f);
        Tone(clip, f, f, length, sampleRate, out);
    }
    return out;
}

ClipDescription ClipFromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        throw std::runtime_error(where + ": expected a clip with a \"name\"");
    static const std::map<std::string, Waveform> kWaves{{"Sine", Waveform::Sine},
                                                        {"Square", Waveform::Square},
                                                        {"Triangle", Waveform::Triangle},
                                                        {"Saw", Waveform::Saw},
                                                        {"Noise", Waveform::Noise}};
    static const char* kKeys[] = {"name",  "wave",    "frequency", "endFrequency", "attack", "decay",
                                  "sustain", "release", "duration",  "volume",       "notes",  "tempo", "cutoff"};
    ClipDescription c;
    c.name = j["name"].get<std::string>();
    const std::string here = where + ": " + c.name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // A misspelt key is reported instead of quietly leaving a default. A new setting must
        // therefore be added to kKeys as well as read below.
        for (const char* k : kKeys) known |= it.key() == k;
        if (!known) throw std::runtime_error(here + ": unknown key '" + it.key() + "'");
    }
    if (j.contains("wave")) {
        if (!j["wave"].is_string() || !kWaves.count(j["wave"].get<std::string>()))
            throw std::runtime_error(here + ": wave: expected Sine, Square, Triangle, Saw or Noise");
        c.wave = kWaves.at(j["wave"].get<std::string>());
    }
    c.frequency = Number(j, "frequency", c.frequency, here);
    c.endFrequency = Number(j, "endFrequency", c.endFrequency, here);
    c.attack = Number(j, "attack", c.attack, here);
    c.decay = Number(j, "decay", c.decay, here);
    c.sustain = Number(j, "sustain", c.sustain, here);
    c.release = Number(j, "release", c.release, here);
    c.duration = Number(j, "duration", c.duration, here);
    c.volume = Number(j, "volume", c.volume, here);
    c.tempo = Number(j, "tempo", c.tempo, here);
    c.cutoff = Number(j, "cutoff", c.cutoff, here);
    if (c.cutoff < 0) throw std::runtime_error(here + ": cutoff: expected 0 (none) or a frequency in Hz");
    if (c.duration < 0 || c.duration > 60 || c.tempo <= 0 || c.volume < 0 || c.volume > 1)
        throw std::runtime_error(here + ": duration 0..60 s, tempo above 0 and volume 0..1 expected");
    if (j.contains("notes")) {
        if (!j["notes"].is_array()) throw std::runtime_error(here + ": notes: expected a list like [\"C4:1\"]");
        for (const auto& n : j["notes"]) {
            if (!n.is_string()) throw std::runtime_error(here + ": notes: expected texts like \"C4:1\"");
            const std::string s = n.get<std::string>();
            const size_t colon = s.find(':');
            ClipNote note;
            // Without a colon the whole text is the pitch and the beats keep their default. "C4:2"
            // splits into C4 and 2 beats, and "-:2" is a rest of 2 beats.
            const std::string pitch = s.substr(0, colon);
            if (colon != std::string::npos) {
                try {
                    note.beats = std::stof(s.substr(colon + 1));
                } catch (const std::exception&) {
                    throw std::runtime_error(here + ": '" + s + "': the beats after ':' are not a number");
                }
            }
            if (note.beats <= 0 || note.beats > 16) throw std::runtime_error(here + ": '" + s + "': beats 0..16");
            if (pitch == "-")
                note.rest = true;
            else
                note.semitone = SemitoneOf(pitch, here);
            c.notes.push_back(note);
        }
    }
    return c;
}

std::vector<ClipDescription> ClipsFromContent(const Content& content) {
    std::vector<ClipDescription> out;
    const ObjectSpec* bank = content.FindTemplate("SoundBank");
    // Content without a sound bank is no error and simply has no clips.
    if (!bank) return out;
    for (const ComponentSpec& c : bank->components) {
        if (c.type != "SoundBank") continue;
        // Clips from each field set are appended in order, and a repeated name does not replace an
        // earlier clip.
        for (const auto& set : c.fieldSets) {
            if (!set.fields().contains("clips")) continue;
            const auto& clips = set.fields()["clips"];
            if (!clips.is_array()) throw std::runtime_error(set.where + ": clips: expected a list");
            for (size_t i = 0; i < clips.size(); ++i)
                out.push_back(ClipFromJson(clips[i], set.where + ": clips[" + std::to_string(i) + "]"));
        }
    }
    return out;
}
