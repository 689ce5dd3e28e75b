#pragma once

#include <cstdint>

namespace engine {

// A set of layers 0..31, one bit per layer.
using LayerMask = std::uint32_t;

inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;

constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? (LayerMask{1} << layer) : 0u; }
constexpr bool layerInMask(int layer, LayerMask mask) { return (layerBit(layer) & mask) != 0; }

}  // namespace engine
