/*
 * Holds the render scale in the current engine's Options service, starting at 0, and clamps each
 * new value before storing it.
 */
#include "engine/graphics/GraphicsOptions.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace kf {
namespace {
struct Options {
  float renderScale = 0.0f;
};
Options& S() { return Engine::CurrentService<Options>(); }
}  // namespace

float GraphicsOptions::renderScale() { return S().renderScale; }

void GraphicsOptions::SetRenderScale(float scale) { S().renderScale = std::clamp(scale, 0.0f, 1.0f); }

}  // namespace kf
