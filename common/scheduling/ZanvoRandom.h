#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace Zanvo::Common {

// The shared random generator and the small random functions built on it. Seeded from the
// clock on first use unless Seed is called. Main thread only; not guarded.
class ZanvoRandom {
public:
    // Same seed, same draws.
    static void Seed(std::uint64_t seed);
    // Uniform in [0, 1).
    static double NextDouble();

    // min + (max - min) * u; the bounds are not reordered.
    static float Range(float min, float max);
    // From the smaller bound (included) to the larger (excluded); the bound when both are equal.
    static int Range(int a, int b);
    static double NextTriangularDouble(double min, double max, double mean);
    static int RangeTriangle(int min, int max, int mean);
    static float RangeTriangle(float min, float max, float mean);
    // A fraction of one, not a percentage.
    static bool Chance(float fraction);
    static float Roll(float max);
    static int Roll(int max);
    static float Variance(float base, float fraction);

    // Throws std::out_of_range for an empty sequence.
    template <class Sequence>
    static decltype(auto) GetRandomElement(Sequence& sequence);
};

template <class Sequence>
decltype(auto) ZanvoRandom::GetRandomElement(Sequence& sequence) {
    const auto count = std::size(sequence);
    if (count == 0) {
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    const int index = Range(0, static_cast<int>(count));
    return *std::next(std::begin(sequence), index);
}

}  // namespace Zanvo::Common
