#pragma once
// The renderer's GLSL programs, written in the common subset of GLSL 3.30 core and GLSL ES 3.00:
// only the #version line differs between desktop and the web.
#include <string>

namespace kf::shaders {

/// The #version line for this build's GL flavour.
const char* VersionLine();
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

/// Compiles and links a program with `defines` ("#define X 1" lines) before the bodies; 0 (and a
/// log line) on failure.
unsigned BuildProgram(const std::string& label, const char* vertexBody, const char* fragmentBody,
                      const std::string& defines = "");

}  // namespace kf::shaders
