// Synthesises the sound effects and the music loops as 16-bit mono WAV files at 44100 Hz.
//
// make_sounds <output folder>
//   writes Sounds/<name>.wav and Music/<name>.wav under the output folder.
//
// Everything is built from oscillators, noise, envelopes and simple filters with fixed seeds.
// Music is written into a buffer exactly one loop long: every note (and every echo) that runs
// past the end carries on from the start, so the loops are seamless.

#include "ContentKit.h"

#include <map>

using kit::PI;
using kit::Rng;

namespace {

constexpr int RATE = 44100;
constexpr float TAU = 2.0f * PI;
// Peaks: effects stay at -3 dBFS or below so that several at once, over the music, rarely
// reach full scale; the loops, which run for long stretches, sit a little lower.
constexpr float PEAK_EFFECT = 0.7f;
constexpr float PEAK_LOOP = 0.45f;
// The goal fanfare's pickup takes eight of its beats; the medal stingers, played with it, come
// in on the chord that follows.
constexpr float FANFARE_BEAT = 0.12f;
constexpr float FANFARE_CHORD_AT = 8.0f * FANFARE_BEAT;

using Buffer = std::vector<float>;

float noteFrequency(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// ---------------------------------------------------------------------------------------------
// Building blocks

struct OnePole {
    float y = 0;
    float lowpass(float x, float cutoff) {
        const float a = 1.0f - std::exp(-TAU * cutoff / static_cast<float>(RATE));
        y += a * (x - y);
        return y;
    }
};

// A state-variable filter (Chamberlin), good for swept band-pass noise.
struct Svf {
    float low = 0, band = 0;
    float bandpass(float x, float cutoff, float q) {
        const float f = 2.0f * std::sin(PI * std::min(cutoff, 0.2f * RATE) / static_cast<float>(RATE));
        const float high = x - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

class Noise {
public:
    explicit Noise(std::uint32_t seed) : rng_(seed) {}
    float operator()() { return rng_.uniform() * 2.0f - 1.0f; }

private:
    Rng rng_;
};

// Band-limited saw and square (PolyBLEP), so bright notes do not alias into harshness.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
float saw(float phase, float dt) { return 2.0f * phase - 1.0f - polyBlep(phase, dt); }
float square(float phase, float dt) {
    float v = phase < 0.5f ? 1.0f : -1.0f;
    v += polyBlep(phase, dt);
    v -= polyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
    return v;
}
float triangle(float phase) { return 4.0f * std::fabs(phase - 0.5f) - 1.0f; }

float attackDecay(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A note's loudness over time: attack, then sustain until the note ends, then release.
float gate(float t, float length, float attack, float release) {
    if (t < 0) return 0;
    float a = t < attack ? t / attack : 1.0f;
    if (t > length) a *= std::exp(-(t - length) / release);
    return a;
}

void normalise(Buffer& b, float peak) {
    float most = 0;
    for (float s : b) most = std::max(most, std::fabs(s));
    if (most <= 0) return;
    for (float& s : b) s *= peak / most;
}

std::string wav(const Buffer& samples) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 255));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : samples) {
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767.0f))));
    }
    return out;
}

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * RATE), 0.0f); }

// A loop may start from silence at any moment: turn it round so that it begins where it crosses
// zero in its quietest stretch, and the first sample is no step.
void startAtQuietZero(Buffer& b) {
    const std::size_t n = b.size(), span = RATE / 100;
    std::size_t best = 0;
    float quietest = 1e9f;
    float energy = 0;
    for (std::size_t i = 0; i < span; ++i) energy += b[i] * b[i];
    for (std::size_t i = 0; i < n; ++i) {
        const float here = b[i], next = b[(i + 1) % n];
        if (here <= 0.0f && next > 0.0f && energy < quietest) {
            quietest = energy;
            best = (i + 1) % n;
        }
        energy += b[(i + span) % n] * b[(i + span) % n] - here * here;
    }
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(best), b.end());
}

// Fades the first and last few milliseconds so an effect never starts or stops with a click.
void edges(Buffer& b, float inSeconds = 0.002f, float outSeconds = 0.01f) {
    const auto in = static_cast<std::size_t>(inSeconds * RATE), out = static_cast<std::size_t>(outSeconds * RATE);
    for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// ---------------------------------------------------------------------------------------------
// Sound effects

Buffer whoosh() {
    Buffer b = silence(0.5f);
    Noise noise(11);
    Svf filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = t / 0.5f;
        const float cutoff = 500.0f + 2600.0f * std::sin(PI * std::pow(k, 0.7f));
        const float env = std::pow(std::sin(PI * std::pow(k, 0.6f)), 2.0f);
        b[i] = filter.bandpass(noise(), cutoff, 1.8f) * env;
    }
    normalise(b, PEAK_EFFECT);
    edges(b);
    return b;
}

Buffer boost() {
    Buffer b = silence(0.8f);
    Noise noise(12);
    Svf air;
    OnePole tone;
    float phase[3] = {0, 0, 0};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float rise = std::min(t / 0.45f, 1.0f);
        const float base = 180.0f * std::pow(4.0f, rise);
        float s = 0;
        const float ratios[3] = {1.0f, 1.5f, 2.0f};
        for (int v = 0; v < 3; ++v) {
            const float f = base * ratios[v] * (1.0f + 0.004f * static_cast<float>(v));
            phase[v] = std::fmod(phase[v] + f / RATE, 1.0f);
            s += saw(phase[v], f / RATE) * (v == 0 ? 0.5f : 0.3f);
        }
        s = tone.lowpass(s, 600.0f + 4000.0f * rise);
        const float whooshPart = air.bandpass(noise(), 800.0f + 3000.0f * rise, 2.0f) * 0.8f;
        const float env = attackDecay(t, 0.03f, 0.28f);
        b[i] = (s + whooshPart) * env;
    }
    normalise(b, PEAK_EFFECT);
    edges(b);
    return b;
}

// A bell-like note: a sine with a little FM shimmer, quick attack, long decay.
void bell(Buffer& b, float start, float midi, float gain, float decay, float ratio = 3.5f, float brightness = 1.2f) {
    const float f = noteFrequency(midi);
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto length = static_cast<std::size_t>((decay * 6.0f) * RATE);
    for (std::size_t i = 0; i < length && first + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float index = brightness * std::exp(-t / (decay * 0.3f));
        const float s = std::sin(TAU * f * t + index * std::sin(TAU * f * ratio * t));
        b[first + i] += s * gain * attackDecay(t, 0.003f, decay);
    }
}

Buffer starPickup() {
    Buffer b = silence(0.9f);
    const float notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7: a bright major arpeggio
    for (int i = 0; i < 4; ++i) bell(b, 0.045f * static_cast<float>(i), notes[i], 0.5f, 0.18f, 2.0f, 0.8f);
    bell(b, 0.18f, 104, 0.25f, 0.25f, 2.0f, 0.5f);
    normalise(b, PEAK_EFFECT);
    edges(b);
    return b;
}

Buffer coin() {
    Buffer b = silence(0.55f);
    // Two quick square notes, a fourth apart, softened by a low-pass.
    const float notes[2] = {83, 88};  // B5 then E6
    OnePole soft;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const bool second = t >= 0.07f;
        const float f = noteFrequency(notes[second ? 1 : 0]);
        phase = std::fmod(phase + f / RATE, 1.0f);
        const float env = second ? attackDecay(t - 0.07f, 0.002f, 0.14f) : attackDecay(t, 0.002f, 0.1f) * 0.8f;
        b[i] = soft.lowpass(square(phase, f / RATE), 5000.0f) * env;
    }
    normalise(b, 0.5f);
    edges(b);
    return b;
}

Buffer crash() {
    Buffer b = silence(0.7f);
    Noise noise(13);
    OnePole body, clank;
    float thumpPhase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float n = noise();
        const float low = body.lowpass(n, 900.0f) * attackDecay(t, 0.001f, 0.12f) * 2.5f;
        const float mid = (n - clank.lowpass(n, 2500.0f)) * attackDecay(t, 0.001f, 0.03f) * 0.5f;
        const float f = 45.0f + 90.0f * std::exp(-t / 0.04f);
        thumpPhase += f / RATE;
        const float thump = std::sin(TAU * thumpPhase) * attackDecay(t, 0.001f, 0.15f);
        // A few rattling bits after the hit.
        float rattle = 0;
        for (int k = 0; k < 4; ++k) {
            const float at = 0.08f + 0.07f * static_cast<float>(k);
            if (t > at) {
                rattle += std::sin(TAU * (700.0f + 230.0f * static_cast<float>(k)) * (t - at)) *
                          attackDecay(t - at, 0.001f, 0.02f) * 0.25f;
            }
        }
        b[i] = std::tanh(low + mid + thump * 0.9f + rattle);
    }
    normalise(b, PEAK_EFFECT);
    edges(b, 0.0005f, 0.02f);
    return b;
}

Buffer splash() {
    Buffer b = silence(1.1f);
    Noise noise(14);
    OnePole wash, hiss;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float n = noise();
        const float cutoff = 300.0f + 5000.0f * std::exp(-t / 0.18f);
        const float body = wash.lowpass(n, cutoff) * attackDecay(t, 0.004f, 0.25f) * 1.6f;
        const float spray = (n - hiss.lowpass(n, 3000.0f)) * attackDecay(t, 0.002f, 0.08f) * 0.4f;
        b[i] = body + spray;
    }
    // Droplets: short rising blips, scattered.
    Rng rng(15);
    for (int k = 0; k < 14; ++k) {
        const float at = 0.08f + rng.range(0.0f, 0.7f);
        const float f0 = rng.range(500.0f, 1400.0f);
        const float gain = rng.range(0.08f, 0.2f) * std::exp(-at / 0.5f);
        const auto first = static_cast<std::size_t>(at * RATE);
        float phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.05f * RATE) && first + i < b.size(); ++i) {
            const float t = static_cast<float>(i) / RATE;
            phase += f0 * (1.0f + 6.0f * t) / RATE;
            b[first + i] += std::sin(TAU * phase) * gain * attackDecay(t, 0.002f, 0.012f);
        }
    }
    normalise(b, PEAK_EFFECT);
    edges(b);
    return b;
}

// A brass-ish voice: two detuned saws through a low-pass that opens with the note.
void brass(Buffer& b, float start, float length, float midi, float gain) {
    const float f = noteFrequency(midi);
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>((length + 0.3f) * RATE);
    OnePole filter, filter2;
    float p1 = 0, p2 = 0.3f;
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float vibrato = 1.0f + 0.004f * std::sin(TAU * 5.5f * t) * std::min(t / 0.3f, 1.0f);
        p1 = std::fmod(p1 + f * vibrato / RATE, 1.0f);
        p2 = std::fmod(p2 + f * vibrato * 1.005f / RATE, 1.0f);
        const float env = gate(t, length, 0.025f, 0.08f);
        const float s = 0.5f * (saw(p1, f / RATE) + saw(p2, f / RATE));
        const float cutoff = 500.0f + 3500.0f * env * (0.7f + 0.3f * std::exp(-t / 0.1f));
        b[first + i] += filter2.lowpass(filter.lowpass(s, cutoff), cutoff * 1.5f) * env * gain;
    }
}

Buffer goalFanfare() {
    Buffer b = silence(2.4f);
    // Da-da-da-daaa: a triplet pickup into a held major chord, with a sparkle on top.
    const float beat = FANFARE_BEAT;
    brass(b, 0.0f, beat * 0.8f, 67, 0.5f);       // G4
    brass(b, beat, beat * 0.8f, 67, 0.5f);       // G4
    brass(b, beat * 2, beat * 0.8f, 67, 0.5f);   // G4
    brass(b, beat * 3, beat * 2.6f, 72, 0.55f);  // C5
    brass(b, beat * 6, beat * 0.9f, 71, 0.5f);   // B4
    brass(b, beat * 7, beat * 0.9f, 74, 0.5f);   // D5
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) brass(b, beat * 8, 1.1f, note, 0.35f);  // C major
    brass(b, beat * 8, 1.1f, 48, 0.4f);                                                      // C3 underneath
    for (int i = 0; i < 5; ++i) {
        bell(b, beat * 8 + 0.05f * static_cast<float>(i), 96 + static_cast<float>((i * 4) % 12), 0.12f, 0.2f, 2.0f, 0.6f);
    }
    // A cymbal swell under the chord.
    Noise noise(16);
    OnePole low;
    for (auto i = static_cast<std::size_t>(beat * 8 * RATE); i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE - beat * 8;
        const float n = noise();
        b[i] += (n - low.lowpass(n, 5000.0f)) * attackDecay(t, 0.005f, 0.5f) * 0.15f;
    }
    // The reward of the course: driven a little into saturation so it stands out over the wind
    // and the music without a higher peak.
    normalise(b, 1.0f);
    for (float& x : b) x = std::tanh(1.5f * x);
    normalise(b, 0.63f);  // with the medal over it
    edges(b, 0.002f, 0.15f);
    return b;
}

Buffer click() {
    Buffer b = silence(0.06f);
    Noise noise(17);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        b[i] = noise() * attackDecay(t, 0.0003f, 0.0015f) * 0.5f +
               std::sin(TAU * 1500.0f * t) * attackDecay(t, 0.0005f, 0.012f) * 0.6f;
    }
    normalise(b, 0.6f);
    edges(b, 0.0002f, 0.005f);
    return b;
}

Buffer beep(float midi, float length) {
    Buffer b = silence(length + 0.1f);
    OnePole soft;
    float phase = 0;
    const float f = noteFrequency(midi);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        phase = std::fmod(phase + f / RATE, 1.0f);
        const float s = 0.7f * std::sin(TAU * phase) + 0.3f * soft.lowpass(square(phase, f / RATE), 3000.0f);
        b[i] = s * gate(t, length, 0.004f, 0.03f);
    }
    normalise(b, 0.35f);  // pure tones carry; kept lower to sound as loud as the rest
    edges(b);
    return b;
}

// A seamless loop of `seconds` built from one fixed stretch of noise: `voice(t, noise)` gives
// the sample at time t from the noise sample there, keeping its filters in its own state. The
// noise goes round twice and only the second lap is kept, so every filter starts the loop in
// the state it ends it with and there is no seam. Modulations must fit a whole number of
// periods into the length.
template <typename Voice>
Buffer seamlessNoiseLoop(float seconds, std::uint32_t seed, Voice voice) {
    const auto n = static_cast<std::size_t>(seconds * RATE);
    Buffer b(n, 0.0f);
    Noise noise(seed);
    Buffer source(n);
    for (float& s : source) s = noise();
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            const float sample = voice(static_cast<float>(i) / RATE, source[i]);
            if (lap == 1) b[i] = sample;
        }
    }
    normalise(b, PEAK_LOOP);
    startAtQuietZero(b);
    return b;
}

// The hum while the disc is in a speed zone: filtered noise and a soft chord.
Buffer speedZoneLoop() {
    const float seconds = 2.0f;
    Svf filter;
    return seamlessNoiseLoop(seconds, 18, [&](float t, float noise) {
        const float sweep = 1200.0f + 700.0f * std::sin(TAU * t / seconds * 2.0f);
        const float air = filter.bandpass(noise, sweep, 3.0f) * 0.6f;
        const float tone = 0.25f * std::sin(TAU * 220.0f * t) + 0.15f * std::sin(TAU * 330.0f * t) +
                           0.1f * std::sin(TAU * 440.0f * t + 0.5f * std::sin(TAU * 2.0f * t));
        const float pulse = 0.75f + 0.25f * std::sin(TAU * 4.0f * t);
        return (air + tone) * pulse;
    });
}

// The wind past the disc in flight: band-passed noise that gusts, over a soft low rush. Its
// volume follows the disc's speed, so it must sound like wind at every level.
Buffer flightLoop() {
    const float seconds = 3.0f;
    Svf wind, whistle;
    OnePole rush, rush2;
    const float f1 = 1.0f / seconds, f2 = 2.0f / seconds, f3 = 5.0f / seconds;
    return seamlessNoiseLoop(seconds, 19, [&](float t, float noise) {
        const float gust = 0.5f + 0.3f * std::sin(TAU * f1 * t) + 0.2f * std::sin(TAU * f2 * t + 1.3f);
        const float cutoff = 600.0f + 700.0f * gust + 120.0f * std::sin(TAU * f3 * t);
        const float air = wind.bandpass(noise, cutoff, 1.4f) * (0.7f + 0.5f * gust);
        const float low = rush2.lowpass(rush.lowpass(noise, 350.0f), 350.0f) * 2.2f;
        const float high = whistle.bandpass(noise, 2200.0f + 500.0f * gust, 6.0f) * 0.12f * gust * gust;
        return air + low + high;
    });
}

// Inside a tunnel: a hollow roar, noise through a short feedback delay that rings like a tube,
// over a low hum.
Buffer tunnelLoop() {
    OnePole body;
    Buffer comb(static_cast<std::size_t>(RATE / 140), 0.0f);  // about 140 Hz
    std::size_t at = 0;
    return seamlessNoiseLoop(2.0f, 20, [&](float t, float noise) {
        const float flutter = 0.8f + 0.2f * std::sin(TAU * 4.0f * t);
        const float x = body.lowpass(noise, 700.0f);
        const float y = x + 0.72f * comb[at];
        comb[at] = y;
        at = (at + 1) % comb.size();
        const float hum = 0.35f * std::sin(TAU * 55.0f * t) + 0.15f * std::sin(TAU * 110.0f * t + 0.4f);
        return (y * 0.8f + hum) * flutter;
    });
}

// Into a tunnel: an airy swoosh whose brightness closes down as the walls close in, with a
// soft low boom.
Buffer tunnelEnter() {
    Buffer b = silence(0.75f);
    Noise noise(21);
    Svf filter;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = t / 0.75f;
        const float cutoff = 3200.0f * std::exp(-3.0f * k) + 350.0f;
        const float env = std::sin(PI * std::pow(k, 0.45f)) * std::exp(-1.2f * k);
        const float f = 90.0f - 40.0f * k;
        phase += f / RATE;
        const float boom = std::sin(TAU * phase) * attackDecay(std::max(t - 0.12f, 0.0f), 0.04f, 0.25f) *
                           (t > 0.12f ? 0.6f : 0.0f);
        b[i] = filter.bandpass(noise(), cutoff, 1.6f) * env + boom;
    }
    normalise(b, PEAK_EFFECT);
    edges(b, 0.005f, 0.05f);
    return b;
}

// Out of a tunnel: the reverse, a muffled rush that opens up into the open air.
Buffer tunnelExit() {
    Buffer b = silence(0.7f);
    Noise noise(22);
    Svf filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = t / 0.7f;
        const float cutoff = 400.0f + 3400.0f * std::pow(k, 1.3f);
        const float env = std::pow(std::sin(PI * std::pow(k, 0.8f)), 1.5f);
        b[i] = filter.bandpass(noise(), cutoff, 1.5f) * env;
    }
    normalise(b, PEAK_EFFECT);
    edges(b, 0.005f, 0.05f);
    return b;
}

// Into the ground: a deep, dull thud and a scatter of earth, without the metal of the other
// crash.
Buffer crashGround() {
    Buffer b = silence(0.9f);
    Noise noise(23);
    OnePole body, body2;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = 38.0f + 70.0f * std::exp(-t / 0.05f);
        phase += f / RATE;
        const float thud = std::sin(TAU * phase) * attackDecay(t, 0.002f, 0.16f) * 1.1f;
        const float dirt = body2.lowpass(body.lowpass(noise(), 600.0f), 900.0f) * attackDecay(t, 0.002f, 0.12f) * 3.0f;
        b[i] = thud + dirt;
    }
    // Clods and pebbles falling back: short, dark noise grains.
    Rng rng(24);
    Noise grains(25);
    for (int k = 0; k < 18; ++k) {
        const float at = 0.06f + rng.range(0.0f, 0.45f);
        const float gain = rng.range(0.15f, 0.4f) * std::exp(-at / 0.3f);
        const float cutoff = rng.range(700.0f, 1800.0f);
        const auto first = static_cast<std::size_t>(at * RATE);
        OnePole grain;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.04f * RATE) && first + i < b.size(); ++i) {
            const float t = static_cast<float>(i) / RATE;
            b[first + i] += grain.lowpass(grains(), cutoff) * gain * 3.0f * attackDecay(t, 0.001f, 0.008f);
        }
    }
    for (float& s : b) s = std::tanh(1.5f * s);
    normalise(b, 0.6f);
    edges(b, 0.0005f, 0.05f);
    return b;
}

// The attempt failed: three soft falling notes, the last one drooping, "wah wah wahh".
Buffer levelFailed() {
    Buffer b = silence(1.5f);
    const float notes[3] = {67, 66, 65};  // G4 F#4 F4
    const float starts[3] = {0.0f, 0.28f, 0.56f};
    const float lengths[3] = {0.22f, 0.22f, 0.6f};
    for (int v = 0; v < 3; ++v) {
        OnePole filter;
        float phase = 0;
        const auto first = static_cast<std::size_t>(starts[v] * RATE);
        const auto count = static_cast<std::size_t>((lengths[v] + 0.6f) * RATE);  // the whole release
        for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
            const float t = static_cast<float>(i) / RATE;
            const float droop = v == 2 ? std::pow(2.0f, -1.5f * std::max(t - 0.15f, 0.0f) / 12.0f * 4.0f) : 1.0f;
            const float vib = 1.0f + (v == 2 ? 0.01f * std::sin(TAU * 5.0f * t) * std::min(t / 0.2f, 1.0f) : 0.0f);
            const float f = noteFrequency(notes[v]) * droop * vib;
            phase = std::fmod(phase + f / RATE, 1.0f);
            const float env = gate(t, lengths[v], 0.02f, 0.08f);
            // The "wah": the filter opens with the note and closes again.
            const float cutoff = 400.0f + 1400.0f * std::sin(PI * std::min(t / (lengths[v] + 0.1f), 1.0f));
            const float s = 0.6f * triangle(phase) + 0.4f * saw(phase, f / RATE);
            b[first + i] += filter.lowpass(s, cutoff) * env;
        }
    }
    normalise(b, 0.6f);
    edges(b, 0.002f, 0.1f);
    return b;
}

// The medal stingers are the goal fanfare with bells in its key over the held chord, more and
// brighter ones for a better medal. They play at the goal together with the level-end swell.
Buffer medal(const std::vector<float>& notes, float spacing, float brightness, float sparkle) {
    const float last = FANFARE_CHORD_AT + spacing * static_cast<float>(notes.size() - 1);
    Buffer bells = silence(last + 1.3f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float at = FANFARE_CHORD_AT + spacing * static_cast<float>(i);
        bell(bells, at, notes[i], 0.45f, 0.35f, 2.0f, brightness);
        bell(bells, at, notes[i] + 12.0f, 0.12f * sparkle, 0.2f, 3.0f, brightness);
    }
    if (sparkle > 0.5f) {
        Rng rng(26);
        for (int k = 0; k < 8; ++k) {
            bell(bells, last + 0.05f + 0.06f * static_cast<float>(k), 96.0f + static_cast<float>(rng.below(3) * 4),
                 0.08f, 0.15f, 2.0f, 0.5f);
        }
    }
    normalise(bells, 0.45f);
    Buffer b = goalFanfare();
    b.resize(std::max(b.size(), bells.size()), 0.0f);
    for (std::size_t i = 0; i < bells.size(); ++i) b[i] += bells[i];
    normalise(b, PEAK_EFFECT);
    edges(b, 0.002f, 0.2f);
    return b;
}

// The end of every attempt, won or lost: a soft swell of air settling on a low hum, neither
// glad nor sad, under the medal fanfare or the level-failed notes.
Buffer levelEnd() {
    Buffer b = silence(0.9f);
    Noise noise(31);
    Svf air;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = t / 0.9f;
        const float swell = std::sin(PI * std::min(k / 0.45f, 1.0f) * 0.5f) * std::exp(-3.0f * std::max(k - 0.35f, 0.0f));
        const float hiss = air.bandpass(noise(), 700.0f + 900.0f * std::sin(PI * k), 1.2f);
        phase += noteFrequency(48.0f) / RATE;
        const float hum = std::sin(TAU * phase) * 0.35f;
        b[i] = (hiss * 0.8f + hum) * swell;
    }
    normalise(b, 0.5f);
    edges(b, 0.01f, 0.15f);
    return b;
}

// Entering a speed zone: a quick rising electric zip.
Buffer speedZoneEnter() {
    Buffer b = silence(0.45f);
    Noise noise(27);
    Svf air;
    float phase = 0, mod = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = t / 0.45f;
        const float f = 260.0f * std::pow(5.0f, std::min(k / 0.6f, 1.0f));
        mod += f * 2.0f / RATE;
        phase += f / RATE;
        const float tone = std::sin(TAU * phase + 1.2f * std::exp(-3.0f * k) * std::sin(TAU * mod));
        const float hiss = air.bandpass(noise(), 1500.0f + 3000.0f * k, 2.5f) * 0.5f;
        b[i] = (tone * 0.7f + hiss) * attackDecay(t, 0.015f, 0.16f);
    }
    normalise(b, PEAK_EFFECT);
    edges(b, 0.002f, 0.05f);
    return b;
}

}  // namespace

#include "MusicLoops.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sounds <output folder>\n";
        return 2;
    }
    kit::Writer out("make_sounds", argv[1]);

    struct Effect {
        const char* name;
        Buffer (*make)();
    };
    const Effect effects[] = {
        {"throw", whoosh},
        {"boost", boost},
        {"star", starPickup},
        {"coin", coin},
        {"crash", crash},
        {"splash", splash},
        {"goal", goalFanfare},
        {"click", click},
        {"countdown", [] { return beep(81, 0.14f); }},    // A5
        {"countdown_go", [] { return beep(93, 0.4f); }},  // A6
        {"speedzone_loop", speedZoneLoop},
        {"speedzone_enter", speedZoneEnter},
        {"flight_loop", flightLoop},
        {"tunnel_loop", tunnelLoop},
        {"tunnel_enter", tunnelEnter},
        {"tunnel_exit", tunnelExit},
        {"crash_ground", crashGround},
        {"level_failed", levelFailed},
        {"level_end", levelEnd},
        {"medal_gold", [] { return medal({84, 88, 91, 96}, 0.09f, 1.0f, 1.0f); }},  // C6 E6 G6 C7
        {"medal_silver", [] { return medal({84, 91, 96}, 0.12f, 0.7f, 0.4f); }},     // C6 G6 C7
        {"medal_bronze", [] { return medal({79, 84}, 0.16f, 0.5f, 0.0f); }},         // G5 C6
    };
    const std::vector<Song> songs = landscapeSongs();

    const int total = static_cast<int>(std::size(effects) + songs.size());
    kit::parallelFor(total, [&](int i) {
        if (i < static_cast<int>(std::size(effects))) {
            out.bytes(std::string("Sounds/") + effects[i].name + ".wav", wav(effects[i].make()));
        } else {
            const Song& song = songs[static_cast<std::size_t>(i) - std::size(effects)];
            out.bytes(std::string("Music/") + song.name + ".wav", wav(compose(song)));
        }
    });
    return out.finish();
}
