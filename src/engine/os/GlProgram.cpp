/*
 * Turns a pair of shader bodies into a linked GL program. BuildProgram compiles both stages
 * through Compile, which puts the version line and the defines in front of each body, then links
 * them. A failure at either step is logged with the label, its GL objects are deleted and 0 comes
 * back, so the caller only ever owns a finished program.
 */
#include "engine/os/GlProgram.h"

#include <vector>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include "engine/scene/Log.h"

namespace kf::gl {

const char* VersionLine() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es\n";
#else
  return "#version 330 core\n";
#endif
}

namespace {

unsigned Compile(const std::string& label, GLenum stage, const char* body, const std::string& defines) {
  GLuint shader = glCreateShader(stage);
  // GLSL wants #version ahead of everything else, so the defines can only come second.
  const char* parts[3] = {VersionLine(), defines.c_str(), body};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra byte keeps the text terminated, even when the driver reports a log length of 0.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  Log::Error(Str("shader ", label, (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                 " does not compile: ", text.data()));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned BuildProgram(const std::string& label, const char* vertexBody, const char* fragmentBody,
                      const std::string& defines) {
  GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexBody, defines);
  GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragmentBody, defines);
  // Both stages are compiled before this check, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; it goes away with the program, so neither exit
  // below has to free it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char text[2048] = {0};
  glGetProgramInfoLog(program, sizeof(text) - 1, nullptr, text);
  Log::Error(Str("shader ", label, " does not link: ", text));
  glDeleteProgram(program);
  return 0;
}


}  // namespace kf::gl
