#pragma once

namespace engine::GlShaders {

// Meshes, 3D text, particles, trails and glows: per-pixel sun and ambient light, fog.
extern const char* const SCENE_VERTEX;
extern const char* const SCENE_FRAGMENT;
// The sky dome, drawn as one quad over the camera's viewport at the far plane.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// GUI quads in screen pixels from the bottom-left corner.
extern const char* const GUI_VERTEX;
extern const char* const GUI_FRAGMENT;

}  // namespace engine::GlShaders
