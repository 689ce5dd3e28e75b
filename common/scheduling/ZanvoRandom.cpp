/*
 * Draws uniform and triangular random numbers from one lazily created 64-bit Mersenne Twister. The
 * integer Range and the triangular functions go through NextDouble, while the float Range takes
 * its bits straight from Generator; Chance, Roll and Variance build on Range. Call order is part
 * of a seeded sequence: an added draw shifts the ones after it.
 */
#include "common/scheduling/ZanvoRandom.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <optional>
#include <random>

namespace Zanvo::Common {

namespace {

std::optional<std::mt19937_64> s_internalRandom;

std::mt19937_64& Generator() {
    if (!s_internalRandom) {
        s_internalRandom.emplace(
            static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }
    return *s_internalRandom;
}

}  // namespace

void ZanvoRandom::Seed(std::uint64_t seed) {
    s_internalRandom.emplace(seed);
}

double ZanvoRandom::NextDouble() {
    // 53 random bits: every value is below 1.
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

float ZanvoRandom::Range(float min, float max) {
    // 24 random bits, so that u stays below 1 in single precision too.
    const float u = static_cast<float>(Generator()() >> 40) * 0x1.0p-24f;
    return min + (max - min) * u;
}

int ZanvoRandom::Range(int a, int b) {
    // The span of two ints can exceed an int, hence 64 bits. Bounds 7 and 3 give low 3 and span 4,
    // so a draw of 0.6 yields offset 2 and result 5.
    const std::int64_t low = std::min(a, b);
    const std::int64_t span = static_cast<std::int64_t>(std::max(a, b)) - low;
    // Equal bounds return without a draw, leaving the generator where it was.
    if (span == 0) {
        return static_cast<int>(low);
    }
    const auto offset = std::min(static_cast<std::int64_t>(NextDouble() * static_cast<double>(span)), span - 1);
    return static_cast<int>(low + offset);
}

// Inverts the cumulative distribution of a triangle whose peak, not average, is `mean`. With 0, 10
// and 5 the branches split at 0.5, and u = 0.125 gives sqrt(0.125 * 10 * 5) = 2.5.
double ZanvoRandom::NextTriangularDouble(double min, double max, double mean) {
    const double u = NextDouble();
    if (u < (mean - min) / (max - min)) {
        return min + std::sqrt(u * (max - min) * (mean - min));
    }
    return max - std::sqrt((1 - u) * (max - min) * (max - mean));
}

int ZanvoRandom::RangeTriangle(int min, int max, int mean) {
    const double draw = std::floor(NextTriangularDouble(min, max, mean));
    // A mean outside the bounds gives no number; never convert that (or an overflow) to int.
    if (!(draw >= INT32_MIN && draw <= INT32_MAX)) {
        return min;
    }
    return static_cast<int>(draw);
}

float ZanvoRandom::RangeTriangle(float min, float max, float mean) {
    return static_cast<float>(NextTriangularDouble(min, max, mean));
}

bool ZanvoRandom::Chance(float fraction) {
    return fraction >= Range(0.0f, 1.0f);
}

float ZanvoRandom::Roll(float max) {
    return Range(0.0f, max);
}

int ZanvoRandom::Roll(int max) {
    return Range(0, max);
}

float ZanvoRandom::Variance(float base, float fraction) {
    // A negative base swaps the bounds, which the float Range accepts. Base 10 with fraction 0.2
    // gives about 8 to 12.
    return base + Range(-base * fraction, base * fraction);
}

}  // namespace Zanvo::Common
