#pragma once
// One offscreen GL context and a started renderer shared by a whole test suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/OffscreenContext.h"
#include "render/Renderer.h"

namespace kf::test {

inline bool RunningInCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string(ci) != "false" && std::string(ci) != "0";
}

struct SuiteGl {
  OffscreenContext* context = nullptr;
  Renderer* renderer = nullptr;
  std::string skipReason;    // why no GL context could be made; "" when one was
  bool initialised = false;  // the renderer started (its shaders built)

  void Start(int width, int height) {
    context = new OffscreenContext();
    if (!context->Create(width, height, skipReason)) return;
    renderer = new Renderer();
    initialised = renderer->Init();
  }
  void Stop() {
    if (renderer) renderer->Shutdown();
    delete renderer;
    delete context;
    renderer = nullptr;
    context = nullptr;
  }
};

}  // namespace kf::test

/// In a test's SetUp: skips where the machine has no GL at all, but fails in CI, which can always
/// draw; fails when the renderer did not start.
#define KF_REQUIRE_GL(gl)                                                                          \
  do {                                                                                             \
    if (!(gl).skipReason.empty() && ::kf::test::RunningInCi())                                     \
      FAIL() << "no GL context in CI: " << (gl).skipReason;                                        \
    if (!(gl).skipReason.empty()) GTEST_SKIP() << "no GL context: " << (gl).skipReason;            \
    ASSERT_TRUE((gl).initialised) << "the renderer did not initialise (shaders?)";                 \
  } while (0)
