#pragma once
// GLSL programs for whatever draws with GL (the renderer, the interface's kept picture), written in
// the common subset of GLSL 3.30 core and GLSL ES 3.00: only the #version line differs between
// the desktop and the web.
#include <string>

namespace kf::gl {

/// The #version line for this build's GL flavour.
const char* VersionLine();

/// Compiles and links a program with `defines` ("#define X 1" lines) before the bodies; 0 (and a
/// log line naming `label`) on failure. A GL context must be current.
unsigned BuildProgram(const std::string& label, const char* vertexBody, const char* fragmentBody,
                      const std::string& defines = "");

}  // namespace kf::gl
