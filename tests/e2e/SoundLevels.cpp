// Reads what the program played (raw 16-bit stereo at 44100 Hz, as SDL's disk audio driver
// writes it) and checks that a flight to the goal was heard:
//   - once the sound has started, no quarter second is silent: the music and the flight's
//     loops never drop out, also not after the goal;
//   - the flight is louder than its music alone, so the disc's and the course's sounds are
//     heard over it;
//   - the last part of the run, after the goal, is louder than silence;
//   - the mix never reaches full scale (the mixer keeps headroom and limits its peaks).
// Where the run stands in the file depends on how fast the machine draws, so the flight and
// the goal are taken as broad parts of it, never as exact times.
//
// e2e_sound_levels <raw file> <the music's WAV file>
// Prints what it measured; exits 1 when a check fails, 2 on bad arguments.
#include "engine/audio/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr std::size_t WINDOW = RATE / 4;  // sample frames
constexpr double SILENCE_DB = -50.0;
// With the wind, the tunnels' roar and the effects the flight is some 5 dB above its music
// alone; without them it would be at the music's level.
constexpr double FLIGHT_ABOVE_MUSIC_DB = 3.0;

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> samplesOf(const std::string& bytes, std::size_t from) {
    std::vector<std::int16_t> samples(bytes.size() > from ? (bytes.size() - from) / 2 : 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[from + 2 * i]) |
                                               static_cast<unsigned char>(bytes[from + 2 * i + 1]) << 8);
    }
    return samples;
}

double decibels(double rms) { return 20.0 * std::log10(std::max(rms, 1e-9)); }

// dBFS of each quarter second, with the count of samples at full scale.
std::vector<double> windowLevels(const std::vector<std::int16_t>& samples, int channels, std::size_t& clipped) {
    std::vector<double> level;
    const std::size_t span = WINDOW * static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at + span <= samples.size(); at += span) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + span; ++i) {
            const double s = samples[i] / 32768.0;
            sum += s * s;
            clipped += samples[i] >= 32767 || samples[i] <= -32767 ? 1 : 0;
        }
        level.push_back(decibels(std::sqrt(sum / static_cast<double>(span))));
    }
    return level;
}

double median(std::vector<double> values) {
    if (values.empty()) return -200.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_sound_levels <raw file> <the music's WAV file>\n");
        return 2;
    }
    const std::string music = readFile(argv[2]);
    if (music.size() < 44 || music.compare(0, 4, "RIFF") != 0) {
        std::fprintf(stderr, "e2e_sound_levels: %s is not a WAV file\n", argv[2]);
        return 2;
    }
    std::size_t ignored = 0;
    // The music plays at the mix's headroom below its file's level.
    const double musicLevel = median(windowLevels(samplesOf(music, 44), 1, ignored)) +
                              decibels(engine::MixerAudio::HEADROOM);

    std::size_t clipped = 0;
    const std::vector<std::int16_t> samples = samplesOf(readFile(argv[1]), 0);
    const std::vector<double> level = windowLevels(samples, 2, clipped);
    const std::size_t n = level.size();
    std::printf("%.2f s of sound\n", static_cast<double>(n) / 4.0);
    if (n < 16) {
        std::printf("FAIL: too little sound was written\n");
        return 1;
    }
    bool ok = true;

    // The device opens before the scene, so the music starts a little way in.
    std::size_t first = 0;
    while (first < n && level[first] < SILENCE_DB) ++first;
    std::printf("sound from %.2f s\n", static_cast<double>(first) / 4.0);
    if (first > n / 4) {
        std::printf("FAIL: silent for the first quarter of the run\n");
        return 1;
    }
    for (std::size_t w = first; w < n; ++w) {
        if (level[w] < SILENCE_DB) {
            std::printf("FAIL: silent at %.2f s (%.1f dBFS)\n", static_cast<double>(w) / 4.0, level[w]);
            ok = false;
        }
    }

    const auto part = [&](double from, double to) {
        return std::vector<double>(level.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(n) * from),
                                   level.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(n) * to));
    };
    const double flightLevel = median(part(0.25, 0.75));
    const std::vector<double> goal = part(0.92, 1.0);
    const double goalLevel = *std::max_element(goal.begin(), goal.end());
    std::printf("music alone %.1f dBFS, flight %.1f dBFS (medians); after the goal up to %.1f dBFS\n", musicLevel,
                flightLevel, goalLevel);
    if (flightLevel < musicLevel + FLIGHT_ABOVE_MUSIC_DB) {
        std::printf("FAIL: the flight is not heard over the music (%.1f dB needed)\n", FLIGHT_ABOVE_MUSIC_DB);
        ok = false;
    }
    if (goalLevel < SILENCE_DB) {
        std::printf("FAIL: silent after the goal\n");
        ok = false;
    }

    std::printf("%zu samples at full scale\n", clipped);
    if (clipped > 0) {
        std::printf("FAIL: the mix is clipped\n");
        ok = false;
    }

    return ok ? 0 : 1;
}
