#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace test_support {

// The bytes of a mono 16-bit PCM WAV file holding `seconds` of a 440 Hz sine at `amplitude`
// (0..1; 0 is silence).
inline std::string toneWav(double seconds, double amplitude, int rate = 44100) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string b;
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    u32(36 + samples * 2);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t)))));
    }
    return b;
}

// A clip that loads, for tests that need sounds to exist rather than to be heard.
inline std::string silentWav(double seconds, int rate = 44100) { return toneWav(seconds, 0.0, rate); }

}  // namespace test_support
