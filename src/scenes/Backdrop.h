#pragma once
// The village seen behind the menus: lawn, houses, trees, a sun and kites drifting in the sky.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

struct BackdropValues {
  glm::vec3 cameraPosition{0.0f, 6.0f, -18.0f};
  glm::vec3 cameraTarget{0.0f, 7.0f, 20.0f};
  float cameraFieldOfView = 55.0f;
  glm::vec3 sunAngles{42.0f, -30.0f, 0.0f};  // degrees: pitch down, then turn
  float sunIntensity = 0.9f;
  // Where the drifting kites fly, as seen through the camera, so that they keep to the sky around
  // the screen's buttons and title at every window shape: x and y from the view's centre in
  // half-heights of the view (x = 1 lies at the edge of a square window, 1.78 at a 16:9 one),
  // z metres from the camera. These keep beside the menu's title and Play button and clear of the
  // coin strip from 4:3 to 16:9.
  std::vector<glm::vec3> kiteSpots{{-0.95f, 0.22f, 34.0f}, {0.92f, 0.3f, 30.0f}, {1.08f, 0.78f, 44.0f},
                                   {-1.05f, -0.04f, 52.0f}};
  int kiteFaceOffset = 3;       // first kite face used, so menus and play look different
  float kiteScale = 2.6f;       // kites read well from the ground at this size
  // Where a character may walk: the lawn of this size around the village, with the houses, trees
  // and fences kept clear. Zero for none (the menu is only looked at).
  glm::vec2 walkableSize{0.0f, 0.0f};
};

/// Adds the backdrop's objects to the scene being built.
void BuildVillageBackdrop(World& world, const BackdropValues& values);

}  // namespace kf
