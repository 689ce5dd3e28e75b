#pragma once

namespace engine::GlShaders {

// Sources without their #version line: GlProgram adds it with the variant's defines.

// Meshes, 3D text, particles, trails and glows: per-pixel sun and ambient light, fog; with
// ALPHA_TEST defined, pixels below the cut-off are dropped (kept out of the other variant so
// the rasteriser can test depth before shading).
extern const char* const SCENE_VERTEX;
extern const char* const SCENE_FRAGMENT;
// The sky: a gradient dome round the camera at the far plane, coloured per vertex.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// GUI quads in screen pixels from the bottom-left corner.
extern const char* const GUI_VERTEX;
extern const char* const GUI_FRAGMENT;

// A triangle over the whole screen (no vertex buffer) showing the frame drawn off screen,
// with FXAA: edges found by their contrast in brightness are blurred along their direction.
extern const char* const FXAA_VERTEX;
extern const char* const FXAA_FRAGMENT;
// The same triangle with a cheaper edge blend from the pixel and its four neighbours.
extern const char* const EDGE_BLEND_FRAGMENT;

}  // namespace engine::GlShaders
