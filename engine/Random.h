#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers: the same seed gives the same sequence on every machine (the
// distributions are computed here, not by the standard library, whose results vary).
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { setSeed(seed); }

    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform in [0, 1].
    float value();
    // Uniform in [min, max] (either order).
    float range(float min, float max);
    // Uniform in [min, max) for min < max; min otherwise.
    int range(int min, int max);
    std::uint64_t next();

private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 generator_;
};

}  // namespace engine
