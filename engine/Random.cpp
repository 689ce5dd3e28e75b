#include "engine/Random.h"

namespace engine {

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

std::uint64_t Random::next() { return generator_(); }

float Random::value() {
    // 24 random bits over 2^24 - 1, so both ends can come up.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

}  // namespace engine
