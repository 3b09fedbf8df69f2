#pragma once
// The renderer's GLSL programs, written in the common subset of GLSL 3.30 core and GLSL ES 3.00
// (built with gl::BuildProgram).
#include <string>

#include "engine/os/GlProgram.h"

namespace kf::shaders {

/// Lit, instanced surfaces: sun with shadow, ambient, point lamps, fog, texture-array layer.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Depth-only instanced pass into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky dome behind everything (vertices from gl_VertexID, no buffers), and the night's stars
/// as points added onto it.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStarsVertex;
extern const char* const kStarsFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

using gl::BuildProgram;

}  // namespace kf::shaders
