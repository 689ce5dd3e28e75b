#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The hooks the engine calls on every frame or physics step. It keeps one call list per kind
// and puts a component only in the lists of the hooks its type overrides.
enum class FrameHook : std::uint8_t { Update, FixedUpdate, LateUpdate };

inline constexpr std::size_t FRAME_HOOK_KINDS = 3;
inline constexpr FrameHook FRAME_HOOKS[FRAME_HOOK_KINDS] = {FrameHook::Update, FrameHook::FixedUpdate,
                                                            FrameHook::LateUpdate};

// A set of frame hooks, one bit per kind.
using FrameHookSet = std::uint8_t;

constexpr std::size_t frameHookIndex(FrameHook hook) { return static_cast<std::size_t>(hook); }
constexpr FrameHookSet frameHookBit(FrameHook hook) { return static_cast<FrameHookSet>(1u << frameHookIndex(hook)); }
constexpr bool hasFrameHook(FrameHookSet set, FrameHook hook) { return (set & frameHookBit(hook)) != 0; }

}  // namespace engine
