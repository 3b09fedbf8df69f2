#pragma once
// The village seen behind the menus: lawn, houses, trees, a sun and kites drifting in the sky.
#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

struct BackdropValues {
  glm::vec3 cameraPosition{0.0f, 6.0f, -18.0f};
  glm::vec3 cameraTarget{0.0f, 7.0f, 20.0f};
  float cameraFieldOfView = 55.0f;
  glm::vec3 sunAngles{42.0f, -30.0f, 0.0f};  // degrees: pitch down, then turn
  float sunIntensity = 0.9f;
  int kites = 4;                // kites drifting over the village
  float kiteHeight = 15.0f;     // their mean height
  float kiteSpread = 34.0f;     // how far apart across the sky
  int kiteFaceOffset = 3;       // first kite face used, so menus and play look different
  float kiteScale = 2.6f;       // kites read well from the ground at this size
  // Where a character may walk: the lawn of this size around the village, with the houses, trees
  // and fences kept clear. Zero for none (the menu is only looked at).
  glm::vec2 walkableSize{0.0f, 0.0f};
};

/// Adds the backdrop's objects to the scene being built.
void BuildVillageBackdrop(World& world, const BackdropValues& values);

}  // namespace kf
