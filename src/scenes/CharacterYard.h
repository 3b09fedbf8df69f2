#pragma once
// A small walled yard to try the walking character in: a lawn with a ramp, a flight of steps, a
// wall to back the camera into and a house to walk around. Tests and benchmarks walk in it.
#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

/// Where the yard's pieces stand; one place to tune it.
struct CharacterYardValues {
  float size = 40.0f;                        // the lawn's side, metres, walled all round
  glm::vec3 start{0.0f, 0.0f, -8.0f};        // the character's feet, facing +z
  glm::vec3 house{0.0f, 0.0f, 6.0f};         // the house to walk around (walk-to "Well" behind it)
  glm::vec3 well{0.0f, 0.0f, 14.0f};         // a marker behind the house
  glm::vec3 ramp{10.0f, 0.0f, 0.0f};         // a slope of `rampDegrees` rising toward +z
  float rampDegrees = 20.0f;
  glm::vec3 steps{-10.0f, 0.0f, 0.0f};       // a flight rising toward +z
  float stepRise = 0.2f, stepRun = 0.6f;
  int stepCount = 4;
  glm::vec3 wall{0.0f, 0.0f, -14.0f};        // a free-standing wall behind the start
};

/// Builds the yard and the player character in it.
void BuildCharacterYard(World& world, const CharacterYardValues& values = {});

}  // namespace kf
