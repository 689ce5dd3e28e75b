// The music loops of make_sounds: a small composer and its instruments. Included by
// make_sounds.cpp after its building blocks (Buffer, OnePole, Svf, Noise, oscillators and
// envelopes), whose translation unit it shares.
#pragma once

namespace {

// The fields depend on each other. Neither chords nor form may be empty, because bars and sample
// indices are wrapped by a modulo that comes from their sizes, and beatsPerBar times stepsPerBeat
// must match the rhythm tables in phrase(): 8 steps with eighths, 6 with triplets.
struct Song {
    const char* name;
    float bpm;
    int beatsPerBar;
    int stepsPerBeat;         // 2: eighths in 4/4; 3: triplet eighths for a 6/8 lilt
    int key;                  // MIDI note of the tonic, around C4
    bool minor;
    std::vector<int> chords;  // scale degrees (0-based), one chord per bar, repeated
    std::string form;         // four-bar phrases: "AABA" repeats phrase A with new endings
    enum class Lead { Whistle, Bell, Twang, Accordion, Celesta } lead;
    enum class Comp { Pluck, EPiano, BoomChick, Marimba, Pad } comp;
    enum class Beat { Pop, Soft, Clop, Jig, Sleigh } beat;
    // Feeds the melody's random draws and, with offsets for bar, beat and step, the noise inside
    // the instruments.
    std::uint32_t seed;
};

// Each form spans a whole number of chord cycles (16 bars over 4 chords, 32 over 8 for the pirate,
// 12 over 4 for the snow), so the harmony closes where the loop restarts. A comp or beat style
// also has to fit the metre: EPiano places chords on steps 0, 3 and 6 of an 8-step bar, while
// Marimba and Jig count in threes.
std::vector<Song> landscapeSongs() {
    using S = Song;
    return {
        // Menu: relaxed, C major, I-vi-IV-V, bell tune over electric piano.
        {"menu", 100, 4, 2, 60, false, {0, 5, 3, 4}, "AABA", S::Lead::Bell, S::Comp::EPiano, S::Beat::Soft, 101},
        // Leisure: a sunny park, G major, I-V-vi-IV, whistled tune over plucked strings.
        {"leisure", 112, 4, 2, 67, false, {0, 4, 5, 3}, "AABA", S::Lead::Whistle, S::Comp::Pluck, S::Beat::Pop, 202},
        // Western: A minor, i-VII-VI-V, twangy lead, boom-chick and clip-clop.
        {"western", 100, 4, 2, 57, true, {0, 6, 5, 4}, "AABA", S::Lead::Twang, S::Comp::BoomChick, S::Beat::Clop, 303},
        // Pirate: a D minor jig in 6/8, accordion over marimba.
        {"pirate", 116, 2, 3, 62, true, {0, 6, 5, 4, 0, 6, 5, 4}, "AABABBAA", S::Lead::Accordion, S::Comp::Marimba,
         S::Beat::Jig, 404},
        // Snow: F major, IV-I-V-vi, celesta over a soft pad and sleigh bells.
        {"snow", 88, 4, 2, 65, false, {3, 0, 4, 5}, "ABA", S::Lead::Celesta, S::Comp::Pad, S::Beat::Sleigh, 505},
    };
}

const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};  // natural minor; the V chord gets a raised third

// The loop under construction and the harmony it is built on. Instruments render a note to its
// full length and add() folds what runs past the end back to the start, so the tails of the last
// bar sound under the first one. Only a reference to the song is kept, so the song must outlive
// the track.
class Track {
public:
    explicit Track(const Song& song) : song_(song) {
        beat_ = 60.0f / song.bpm;
        bars_ = static_cast<int>(song.form.size()) * 4;
        // Rounded once for the whole loop, so no error piles up from bar to bar. The menu has 4
        // phrases of 4 bars with 4 beats of 0.6 s: 64 beats, or 38.4 s.
        length_ = static_cast<std::size_t>(std::lround(static_cast<float>(bars_ * song.beatsPerBar) * beat_ * RATE));
        mix_.assign(length_, 0.0f);
    }

    float beatSeconds() const { return beat_; }
    int bars() const { return bars_; }
    Buffer& mix() { return mix_; }

    // Adds one sample; the index wraps round the loop.
    void add(std::size_t index, float value) { mix_[index % length_] += value; }
    // Takes seconds from the top of the loop. They must not be negative, since the result is
    // unsigned; a time beyond the end is wrapped later by add().
    std::size_t at(float seconds) const { return static_cast<std::size_t>(std::lround(seconds * RATE)); }

    // Degrees may lie outside 0 to 6 and then move into neighbouring octaves. In C major (key 60)
    // degree 8 gives d = 1 and o = 1, so 60 + 2 + 12 = 74; degree -1 gives d = 6 and o = -1, so 60
    // + 11 - 12 = 59.
    int scaleNote(int degree, int octave = 0) const {
        const int* scale = song_.minor ? MINOR : MAJOR;
        // The remainder of a negative number is negative in C++, hence the added 7 and the second
        // modulo; without them degree -1 would index before the scale.
        const int d = ((degree % 7) + 7) % 7;
        const int o = (degree - d) / 7;
        return song_.key + scale[d] + 12 * (o + octave);
    }
    // The chord of a bar as MIDI notes (root, third, fifth) above the tonic.
    std::array<int, 3> chord(int bar) const {
        const int degree = song_.chords[static_cast<std::size_t>(bar) % song_.chords.size()];
        std::array<int, 3> notes = {scaleNote(degree), scaleNote(degree + 2), scaleNote(degree + 4)};
        // In A minor (key 57) degree 4 stacks 64, 67 and 71; the raised third makes it 64, 68, 71,
        // an E major chord whose G sharp leads back to A. Only the chord changes, scaleNote()
        // keeps the natural minor.
        if (song_.minor && degree == 4) notes[1] += 1;  // a major dominant in a minor key
        return notes;
    }

private:
    const Song& song_;
    float beat_;
    int bars_;
    std::size_t length_;
    Buffer mix_;
};

// --- instruments; each adds into the track, wrapping at its end

void voiceLead(Track& track, Song::Lead lead, float start, float length, int midi, float gain, std::uint32_t seed) {
    const float f = noteFrequency(static_cast<float>(midi));
    const std::size_t first = track.at(start);
    // Bell and celesta ring on after the written note, as their gates below are given length + 0.4
    // and length + 0.6, so they need more samples than the sustained voices.
    const float tail = lead == Song::Lead::Bell || lead == Song::Lead::Celesta ? 1.2f : 0.25f;
    const auto count = static_cast<std::size_t>((length + tail) * RATE);
    OnePole filter;
    // The second oscillator starts a quarter cycle away, so the two accordion reeds do not begin
    // in step. Only the voices that use these phases advance them.
    float phase = 0, phase2 = 0.25f;
    Noise breath(seed);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        float s = 0;
        switch (lead) {
            case Song::Lead::Whistle: {
                // Five swings a second of 0.6 percent, about 10 cents, faded in over the first 0.2
                // s so that the note starts on a steady pitch.
                const float vib = 1.0f + 0.006f * std::sin(TAU * 5.0f * t) * std::min(t / 0.2f, 1.0f);
                // The phase is summed sample by sample because the frequency moves. Computing it
                // as frequency times t would make the vibrato swing wider the longer the note
                // lasts.
                phase = std::fmod(phase + f * vib / RATE, 1.0f);
                s = std::sin(TAU * phase) + 0.08f * std::sin(2.0f * TAU * phase) + 0.02f * filter.lowpass(breath(), 3000.0f);
                s *= gate(t, length, 0.03f, 0.06f);
                break;
            }
            case Song::Lead::Bell: {
                // The depth of the frequency modulation starts at 1 and dies away with a 0.15 s
                // time constant, so the strike is bright and the ring fades towards a plain sine.
                const float index = 1.0f * std::exp(-t / 0.15f);
                s = std::sin(TAU * f * t + index * std::sin(TAU * f * 2.0f * t)) * attackDecay(t, 0.004f, 0.45f);
                s *= gate(t, length + 0.4f, 0.001f, 0.2f);
                break;
            }
            case Song::Lead::Twang: {
                // A square and saw with a little slide into the note, low-passed.
                const float slide = 1.0f - 0.03f * std::exp(-t / 0.03f);
                // Together with the slide, the pitch starts 3 percent flat (about half a semitone)
                // and closes in with a 30 ms time constant, while the vibrato is still growing
                // over the first 0.25 s.
                const float vib = 1.0f + 0.005f * std::sin(TAU * 6.0f * t) * std::min(t / 0.25f, 1.0f);
                phase = std::fmod(phase + f * slide * vib / RATE, 1.0f);
                s = filter.lowpass(square(phase, f / RATE) * 0.6f + saw(phase, f / RATE) * 0.4f,
                                   900.0f + 2500.0f * std::exp(-t / 0.15f));
                s *= gate(t, length, 0.005f, 0.08f) * (0.75f + 0.25f * std::exp(-t / 0.2f));
                break;
            }
            case Song::Lead::Accordion: {
                const float trem = 1.0f + 0.12f * std::sin(TAU * 6.0f * t);
                phase = std::fmod(phase + f / RATE, 1.0f);
                // This reed is 0.6 percent sharp, so it drifts against the first and gives a slow
                // beating: at D5, about 587 Hz, some 3.5 times a second.
                phase2 = std::fmod(phase2 + f * 1.006f / RATE, 1.0f);
                s = filter.lowpass(0.5f * saw(phase, f / RATE) + 0.3f * square(phase2, f / RATE), 2200.0f);
                s *= gate(t, length, 0.02f, 0.05f) * trem;
                break;
            }
            case Song::Lead::Celesta: {
                // The partial two octaves up fades with an 80 ms time constant, leaving the hammer
                // sound at the front of the note and the fundamental for the ring.
                s = (std::sin(TAU * f * t) + 0.35f * std::sin(TAU * f * 4.0f * t) * std::exp(-t / 0.08f)) *
                    attackDecay(t, 0.002f, 0.6f);
                s *= gate(t, length + 0.6f, 0.001f, 0.3f);
                break;
            }
        }
        track.add(first + i, s * gain);
    }
}

// Karplus-Strong plucked string: a burst of noise through a delay line that averages itself.
void pluck(Track& track, float start, int midi, float gain, float damping, std::uint32_t seed, float brightness = 0.5f) {
    const float f = noteFrequency(static_cast<float>(midi));
    // One trip round the line is one cycle, so its length sets the pitch, cut to whole samples.
    // The floor of 2 keeps the modulo valid and gives the averaging below a neighbour to work
    // with.
    const auto period = static_cast<std::size_t>(std::max(2.0f, static_cast<float>(RATE) / f));
    std::vector<float> line(period);
    Noise noise(seed);
    OnePole shape;
    // The filter sets how hard the pluck sounds: brightness 0.5 passes 4500 as the cutoff, the 0.3
    // of the boom-chick chords 3300.
    for (auto& v : line) v = shape.lowpass(noise(), 1500.0f + 6000.0f * brightness);
    const std::size_t first = track.at(start);
    const auto count = static_cast<std::size_t>(1.6f * RATE);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float current = line[pos];
        // Averaging with the next sample removes high frequencies first, as a real string does.
        // Damping applies once per cycle: at 200 Hz, one second multiplies the level by 0.996 to
        // the power 200, about 0.45, but with 0.99 only about 0.13 remains.
        line[pos] = damping * 0.5f * (current + line[(pos + 1) % period]);
        pos = (pos + 1) % period;
        // The string may still be sounding when the render stops, so the last 2000 samples ramp
        // down to avoid a click. The count has to stay above 2000, or the unsigned subtraction
        // wraps.
        const float fade = i > count - 2000 ? static_cast<float>(count - i) / 2000.0f : 1.0f;
        track.add(first + i, current * gain * fade);
    }
}

// Two sines at the same pitch, one modulating the other less and less, give a tone that mellows as
// it rings. The short partial at 7 times the pitch is the metallic tick of the attack and is below
// 1 percent of its start after 0.1 s.
void epiano(Track& track, float start, float length, int midi, float gain) {
    const float f = noteFrequency(static_cast<float>(midi));
    const std::size_t first = track.at(start);
    const auto count = static_cast<std::size_t>((length + 0.5f) * RATE);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float s = std::sin(TAU * f * t + 0.6f * std::exp(-t / 0.2f) * std::sin(TAU * f * t)) * attackDecay(t, 0.003f, 0.8f) +
                        0.15f * std::sin(TAU * f * 7.0f * t) * std::exp(-t / 0.02f);
        track.add(first + i, s * gain * gate(t, length, 0.001f, 0.15f));
    }
}

// Takes no length because a struck bar is not held: the note always renders 0.6 s and its
// envelopes do the rest. The overtone at 4 times the pitch lasts only for the knock.
void marimba(Track& track, float start, int midi, float gain) {
    const float f = noteFrequency(static_cast<float>(midi));
    const std::size_t first = track.at(start);
    const auto count = static_cast<std::size_t>(0.6f * RATE);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float s = std::sin(TAU * f * t) * attackDecay(t, 0.001f, 0.22f) + 0.3f * std::sin(TAU * f * 4.0f * t) * std::exp(-t / 0.03f);
        track.add(first + i, s * gain);
    }
}

// Three triangles, two of them detuned by 0.4 percent (about 7 cents) up and down, drift against
// each other and make one note sound like several players. The render goes on 0.8 s past the
// length, which lets one bar's chord melt into the next.
void pad(Track& track, float start, float length, int midi, float gain) {
    const float f = noteFrequency(static_cast<float>(midi));
    const std::size_t first = track.at(start);
    const auto count = static_cast<std::size_t>((length + 0.8f) * RATE);
    // Spread a third of a cycle apart so the three voices do not start on a common peak.
    float p[3] = {0, 0.33f, 0.66f};
    const float detune[3] = {1.0f, 1.004f, 0.996f};
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        float s = 0;
        for (int v = 0; v < 3; ++v) {
            p[v] = std::fmod(p[v] + f * detune[v] / RATE, 1.0f);
            s += triangle(p[v]);
        }
        // Dividing by the number of voices keeps the gain comparable with that of a single
        // oscillator.
        track.add(first + i, s / 3.0f * gain * gate(t, length, 0.4f, 0.5f));
    }
}

void bass(Track& track, float start, float length, int midi, float gain) {
    gain *= 0.75f;  // the tune leads; the bass carries less than its energy suggests
    const float f = noteFrequency(static_cast<float>(midi));
    const std::size_t first = track.at(start);
    const auto count = static_cast<std::size_t>((length + 0.1f) * RATE);
    float phase = 0;
    OnePole filter;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        phase = std::fmod(phase + f / RATE, 1.0f);
        // The sine carries the weight; the filtered triangle adds a few harmonics so that the line
        // can be followed on small speakers.
        const float s = 0.8f * std::sin(TAU * phase) + 0.35f * filter.lowpass(triangle(phase), 600.0f);
        // The last factor falls from 1.0 to 0.7, which marks the start of the note without cutting
        // its sustain.
        track.add(first + i, s * gain * gate(t, length, 0.005f, 0.05f) * (0.7f + 0.3f * std::exp(-t / 0.15f)));
    }
}

void kick(Track& track, float start, float gain) {
    const std::size_t first = track.at(start);
    float phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.3f * RATE); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // The pitch drops from 138 Hz towards 48 Hz, which gives the thump, so the phase has to be
        // summed. It is not wrapped because it reaches only about 17 cycles in 0.3 s.
        phase += (48.0f + 90.0f * std::exp(-t / 0.03f)) / RATE;
        track.add(first + i, std::sin(TAU * phase) * attackDecay(t, 0.001f, 0.12f) * gain);
    }
}

// One noise band serves both sounds. The clap uses a lower band and opens with bursts at 0, 11 and
// 22 ms, each loud for 6 ms and at 30 percent in between; the snare decays longer and gets a short
// 190 Hz tone for its drum body.
void snare(Track& track, float start, float gain, std::uint32_t seed, bool clap) {
    const std::size_t first = track.at(start);
    Noise noise(seed);
    Svf band;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * RATE); ++i) {
        const float t = static_cast<float>(i) / RATE;
        float env = attackDecay(t, 0.001f, clap ? 0.06f : 0.09f);
        // A clap is a few quick bursts.
        if (clap && t < 0.03f) env *= std::fmod(t, 0.011f) < 0.006f ? 1.0f : 0.3f;
        const float s = band.bandpass(noise(), clap ? 1400.0f : 2200.0f, 0.9f) * env +
                        (clap ? 0.0f : std::sin(TAU * 190.0f * t) * attackDecay(t, 0.001f, 0.04f) * 0.5f);
        track.add(first + i, s * gain);
    }
}

void hat(Track& track, float start, float gain, std::uint32_t seed, float decay = 0.025f) {
    const std::size_t first = track.at(start);
    Noise noise(seed);
    OnePole low;
    // The render length follows the decay, six times its value, so a longer hat is not cut off.
    for (std::size_t i = 0; i < static_cast<std::size_t>((decay * 6.0f) * RATE); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float n = noise();
        // Subtracting the low-passed noise from the noise itself leaves the highs: a high-pass
        // made from the one-pole filter.
        track.add(first + i, (n - low.lowpass(n, 7000.0f)) * attackDecay(t, 0.0005f, decay) * gain);
    }
}

void block(Track& track, float start, float pitch, float gain) {
    const std::size_t first = track.at(start);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.08f * RATE); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // The pitch starts 30 percent high and settles within a few milliseconds, which is heard
        // as the knock of wood.
        const float f = pitch * (1.0f + 0.3f * std::exp(-t / 0.005f));
        track.add(first + i, std::sin(TAU * f * t) * attackDecay(t, 0.0005f, 0.018f) * gain);
    }
}

void sleighBells(Track& track, float start, float gain, std::uint32_t seed) {
    const std::size_t first = track.at(start);
    Noise noise(seed);
    Svf band;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.2f * RATE); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // The level swings between 0.2 and 1.0 at 38 times a second, breaking the narrow noise
        // band into a rattle of many small bells.
        const float jingle = 0.6f + 0.4f * std::sin(TAU * 38.0f * t);
        track.add(first + i, band.bandpass(noise(), 7500.0f, 4.0f) * attackDecay(t, 0.002f, 0.05f) * jingle * gain);
    }
}

// --- composing

struct Note {
    int step;   // from the start of the phrase
    int steps;  // length
    int midi;
};

// A four-bar phrase: a rhythm picked per bar from a few singable ones, and a tune that follows
// an arch (up towards the third bar, back down to the end) with a little wandering: chord tones
// nearest the arch on the strong steps, scale notes moving towards it between them. A cadence
// ends on the tonic.
std::vector<Note> phrase(const Track& track, const Song& song, int firstBar, Rng& rng, bool cadence) {
    // Each row of the tables below must add up to this number, or the notes would drift off the
    // bar lines. The rows for triplets sum to 6 (two beats of 3), the others to 8 (four beats of
    // 2).
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    std::vector<std::vector<int>> rhythms;
    if (song.stepsPerBeat == 3) {
        rhythms = {{3, 3}, {2, 1, 3}, {1, 1, 1, 3}, {3, 2, 1}, {2, 1, 2, 1}};
    } else {
        rhythms = {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 2, 4}, {1, 1, 2, 4}, {4, 2, 2}, {2, 1, 1, 2, 2}, {2, 2, 1, 1, 2}};
    }
    auto nearestScaleNote = [&](float pitch, int avoid) {
        int best = track.scaleNote(0, 1);
        // Degrees -7 to 20 reach from an octave below the key to almost three octaves above it,
        // which covers the arch in the keys used here.
        for (int d = -7; d < 21; ++d) {
            const int candidate = track.scaleNote(d);
            if (candidate == avoid) continue;
            if (std::fabs(static_cast<float>(candidate) - pitch) < std::fabs(static_cast<float>(best) - pitch)) best = candidate;
        }
        return best;
    };
    // The tonic between G4 and F#5, where a tune sits comfortably.
    int tonic = song.key;
    while (tonic < 67) tonic += 12;
    while (tonic > 78) tonic -= 12;
    // The keys 60, 67, 57, 62 and 65 become 72, 67, 69, 74 and 77, so the tunes of all landscapes
    // share one register.
    const float home = static_cast<float>(tonic);
    // The arch rises 5 to 9 semitones, drawn once per phrase. Every draw moves the generator on,
    // so adding, removing or reordering draws changes all later notes and the phrases composed
    // after this one.
    const float height = rng.range(5.0f, 9.0f);
    std::vector<Note> notes;
    int previous = static_cast<int>(home);
    const int total = 4 * stepsPerBar;
    for (int bar = 0; bar < 4; ++bar) {
        const auto chord = track.chord(firstBar + bar);
        // Drawn even when the cadence replaces it on the next line, so both kinds of ending use up
        // the same draw here.
        auto rhythm = rhythms[static_cast<std::size_t>(rng.below(static_cast<int>(rhythms.size())))];
        // The cadence needs a long last note: {3, 3} with triplets, {2, 2, 4} in an 8-step bar.
        if (bar == 3 && cadence) rhythm = song.stepsPerBeat == 3 ? std::vector<int>{3, 3} : std::vector<int>{2, 2, stepsPerBar - 4};
        int step = bar * stepsPerBar;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const float position = static_cast<float>(step) / static_cast<float>(total);
            // The sine runs through its half wave over the first 80 percent of the phrase: the top
            // is at position 0.4, about 1.6 bars in, and from 0.8 on the target stays at home. The
            // random part shifts each note by up to 2.5 semitones.
            const float arch = home + height * std::sin(PI * std::min(position * 1.25f, 1.0f)) + rng.range(-2.5f, 2.5f);
            const bool strong = step % song.stepsPerBeat == 0;
            int midi;
            // The last note of a bar is a chord tone even off the beat, so each bar closes on its
            // harmony.
            if (strong || k + 1 == rhythm.size()) {
                midi = chord[0];
                for (int c : chord) {
                    for (int octave : {0, 12, 24}) {
                        if (std::fabs(static_cast<float>(c + octave) - arch) < std::fabs(static_cast<float>(midi) - arch)) midi = c + octave;
                    }
                }
            } else {
                // Aiming halfway between the previous note and the arch keeps the steps between
                // strong beats small.
                midi = nearestScaleNote((static_cast<float>(previous) + arch) * 0.5f, previous);
            }
            while (midi > tonic + 14) midi -= 12;
            while (midi < tonic - 7) midi += 12;
            // Set after the folding by octaves, so the closing tonic has the last word. The
            // allowed range, 7 below to 14 above it, is wider than an octave, which is why the two
            // loops cannot push a note back and forth.
            if (bar == 3 && cadence && k + 1 == rhythm.size()) midi = tonic;
            notes.push_back({step, rhythm[k], midi});
            previous = midi;
            step += rhythm[k];
        }
    }
    return notes;
}

Buffer compose(const Song& song) {
    Track track(song);
    Rng rng(song.seed);
    const float beat = track.beatSeconds();
    const float step = beat / static_cast<float>(song.stepsPerBeat);
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    const float bar = beat * static_cast<float>(song.beatsPerBar);

    // Melody: one phrase per letter of the form; a repeated letter repeats its phrase with a
    // new last bar, so the tune is recognisable but does not drone.
    std::map<char, std::vector<Note>> phrases;
    // The first appearance of a letter is stored and stays the model for all its repeats. They
    // reuse its pitches for three bars, so chord lists longer than four bars must repeat the same
    // harmony at each place a letter returns, as the pirate's does.
    for (std::size_t p = 0; p < song.form.size(); ++p) {
        const char letter = song.form[p];
        const int firstBar = static_cast<int>(p) * 4;
        const bool last = p + 1 == song.form.size();
        std::vector<Note> notes;
        const auto known = phrases.find(letter);
        if (known != phrases.end()) {
            // A repeat has its own generator, so it takes nothing from rng and a new phrase that
            // follows is the same however many repeats come before it.
            Rng variation(song.seed + static_cast<std::uint32_t>(p) * 31u);
            // A whole phrase is composed although only its last bar is kept. A repeated A ends on
            // the tonic, while a new phrase stays open unless it ends the loop.
            const auto ending = phrase(track, song, firstBar, variation, last || letter == 'A');
            for (const Note& n : known->second) {
                // Rhythms fill their bars exactly, so no note crosses this cut and the two parts
                // join without gap or overlap.
                if (n.step < 3 * stepsPerBar) notes.push_back(n);
            }
            for (const Note& n : ending) {
                if (n.step >= 3 * stepsPerBar) notes.push_back(n);
            }
        } else {
            notes = phrase(track, song, firstBar, rng, last);
            phrases[letter] = notes;
        }
        for (const Note& n : notes) {
            // Steps from the top of the loop. In the third phrase of the menu, step 6 becomes 6 +
            // 8 * 8 = 70, which at 0.3 s a step is 21 s. Playing 92 percent of the length
            // separates repeated notes.
            const int at = n.step + firstBar * stepsPerBar;
            voiceLead(track, song.lead, static_cast<float>(at) * step, static_cast<float>(n.steps) * step * 0.92f, n.midi, 0.22f,
                      song.seed + static_cast<std::uint32_t>(at));
        }
    }

    // Accompaniment, bass and drums, bar by bar.
    for (int b = 0; b < track.bars(); ++b) {
        const auto chord = track.chord(b);
        const float t0 = static_cast<float>(b) * bar;
        // An octave under the chord; the patterns below mostly drop another one. For the menu's C
        // chord (60, 64, 67) the bass plays 36, or 43 where a pattern takes the fifth.
        const int root = chord[0] - 12;
        const auto barSeed = song.seed * 131u + static_cast<std::uint32_t>(b) * 17u;
        switch (song.comp) {
            case Song::Comp::Pluck:
                for (int s = 0; s < stepsPerBar; ++s) {
                    // Plays steps 0, 1, 3, 5 and 7, which pick root, third, root, fifth and third:
                    // the downbeat, then the off-beats.
                    if (s % 2 == 1 || s == 0) {
                        pluck(track, t0 + static_cast<float>(s) * step, chord[static_cast<std::size_t>(s % 3)], 0.16f, 0.996f,
                              barSeed + static_cast<std::uint32_t>(s));
                    }
                }
                bass(track, t0, beat * 1.5f, root - 12, 0.32f);
                bass(track, t0 + beat * 2, beat * 1.5f, chord[2] - 24, 0.28f);
                break;
            case Song::Comp::EPiano:
                // Groups of 3, 3 and 2 steps; the second chord falls between the beats and the
                // bass answers on step 5.
                for (int s : {0, 3, 6}) {
                    for (int note : chord) epiano(track, t0 + static_cast<float>(s) * step, step * 2.5f, note, 0.07f);
                }
                bass(track, t0, beat * 1.8f, root - 12, 0.3f);
                bass(track, t0 + beat * 2.5f, beat * 1.2f, root - 12, 0.25f);
                break;
            case Song::Comp::BoomChick:
                for (int k = 0; k < song.beatsPerBar; ++k) {
                    if (k % 2 == 0) {
                        bass(track, t0 + static_cast<float>(k) * beat, beat * 0.8f, k == 0 ? root - 12 : chord[2] - 24, 0.34f);
                    } else {
                        for (int note : chord) {
                            pluck(track, t0 + static_cast<float>(k) * beat, note, 0.09f, 0.99f,
                                  barSeed + static_cast<std::uint32_t>(k * 7 + note), 0.3f);
                        }
                    }
                }
                break;
            case Song::Comp::Marimba:
                for (int s = 0; s < stepsPerBar; ++s) {
                    if (s % 3 == 0) {
                        bass(track, t0 + static_cast<float>(s) * step, step * 2.5f, s == 0 ? root - 12 : chord[2] - 24, 0.3f);
                    } else {
                        // Steps 1 and 2 play third and fifth, steps 4 and 5 the same an octave
                        // higher, each pair answering the bass on 0 and 3.
                        marimba(track, t0 + static_cast<float>(s) * step, chord[static_cast<std::size_t>(s % 3)] + (s > 3 ? 12 : 0), 0.12f);
                    }
                }
                break;
            case Song::Comp::Pad:
                for (int note : chord) pad(track, t0, bar * 0.95f, note, 0.1f);
                for (int s = 0; s < stepsPerBar; s += 2) {
                    // In 8 steps this gives root, third, fifth, root, an octave above the pad.
                    marimba(track, t0 + static_cast<float>(s) * step, chord[static_cast<std::size_t>((s / 2) % 3)] + 12, 0.05f);
                }
                bass(track, t0, bar * 0.9f, root - 12, 0.28f);
                break;
        }
        for (int k = 0; k < song.beatsPerBar; ++k) {
            const float tb = t0 + static_cast<float>(k) * beat;
            const auto seed = barSeed + static_cast<std::uint32_t>(k) * 5u;
            switch (song.beat) {
                case Song::Beat::Pop:
                    if (k % 2 == 0) kick(track, tb, 0.5f);
                    if (k % 2 == 1) snare(track, tb, 0.25f, seed, true);
                    hat(track, tb, 0.08f, seed + 1);
                    hat(track, tb + beat / 2, 0.05f, seed + 2);
                    break;
                case Song::Beat::Soft:
                    if (k == 0 || k == 2) kick(track, tb, 0.35f);
                    if (k % 2 == 1) snare(track, tb, 0.12f, seed, true);
                    hat(track, tb + beat / 2, 0.04f, seed + 1);
                    break;
                case Song::Beat::Clop:
                    // Hooves: a high and a low woodblock per beat, with a shuffle.
                    block(track, tb, 900.0f, 0.16f);
                    block(track, tb + beat * 0.66f, 650.0f, 0.12f);
                    if (k == 0) kick(track, tb, 0.35f);
                    break;
                case Song::Beat::Jig:
                    if (k == 0) kick(track, tb, 0.45f);
                    if (k == 1) snare(track, tb, 0.16f, seed, false);
                    for (int s = 0; s < 3; ++s) {
                        hat(track, tb + static_cast<float>(s) * step, s == 0 ? 0.07f : 0.04f, seed + static_cast<std::uint32_t>(s));
                    }
                    break;
                case Song::Beat::Sleigh:
                    if (k == 0) kick(track, tb, 0.3f);
                    sleighBells(track, tb, 0.1f, seed);
                    sleighBells(track, tb + beat / 2, 0.06f, seed + 1);
                    break;
            }
        }
    }

    // A light echo for space, run round the loop twice so its tail wraps like the notes do.
    Buffer& out = track.mix();
    const auto delay = static_cast<std::size_t>(std::lround(beat * 0.75f * RATE));
    Buffer wet(out.size(), 0.0f);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The size is added before the delay is taken away because the indices are unsigned.
            // The delay is three quarters of a beat, 0.45 s for the menu.
            const std::size_t from = (i + out.size() - delay) % out.size();
            // On the first lap the opening samples look back at an end that is still silent; the
            // second lap hears the echoes written there. Each repeat is 0.35 times the one before,
            // so what a third lap would add is negligible.
            wet[i] = 0.35f * (out[from] + wet[from]);
        }
    }
    // A separate pass, so that the echo feeds on the dry mix only. The first repeat arrives at
    // 0.35 * 0.35, about 12 percent of the note.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.35f * wet[i];
    // Gentle limiting, then a fixed peak well below the effects': the music is dense and plays
    // under everything else.
    normalise(out, 1.0f);
    // With the peak at 1 the curve bends every song by the same amount: 1 stays 1 while 0.5 rises
    // to about 0.66, which lifts the quiet parts. That is why the first normalise must come before
    // it.
    for (float& s : out) s = std::tanh(1.3f * s) / std::tanh(1.3f);
    normalise(out, 0.32f);
    // The name refers to the track's own buffer, so the samples are copied out before the track is
    // destroyed.
    return out;
}

}  // namespace
