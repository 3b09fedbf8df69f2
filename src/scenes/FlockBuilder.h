#pragma once
// Builds a flock of birds roaming over a place: each a low-poly bird flown by a RandomFlyer around
// a common target in the sky, flapping by its pace and gliding when idle, with its call. Birds have
// no collider: they meet nothing and nothing meets them. The values are in FlockValues.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

class RandomFlyer;

/// How the birds fly. They wander in a shell around a point high over the place, above the roofs
/// and below most kites, fast enough to read as birds and not as kites.
struct FlockValues {
  int birds = 20;
  /// The point on the ground they circle over, and how high above it their target hangs.
  glm::vec3 over{0.0f};
  float targetHeight = 18.0f;
  /// Gliding speed at idle pace, metres a second.
  float idleSpeed = 5.0f;
  /// Turn and bank rate, degrees a second: wide, easy curves.
  float turnSpeed = 70.0f;
  float switchSeconds = 1.2f;
  /// A quarter of the pace changes are a glide.
  float idleRatio = 0.25f;
  /// Pace range: the flapping's playback speed.
  glm::vec2 animSpeedMinMax{0.9f, 1.6f};
  /// Flying speed over the pace range, metres a second.
  glm::vec2 moveSpeedMinMax{7.0f, 12.0f};
  glm::vec2 changeAnimEveryFromTo{2.0f, 5.0f};
  glm::vec2 changeTargetEveryFromTo{2.0f, 4.0f};
  /// Inner and outer radius around the target: the flock spreads over the village.
  glm::vec2 radiusMinMax{6.0f, 45.0f};
  /// Height band: over the roofs (about 6) and the trees, under most kites.
  glm::vec2 yMinMax{10.0f, 32.0f};
  /// A bird's size: a gull's 1.1 m wingspan at 1; drawn larger so that a bird 30 m up still reads
  /// as a bird on a phone's screen.
  float size = 2.2f;
  /// The flapping: wings beat this far either way, one beat in these seconds at pace 1; a glide
  /// holds them a little up and rocks them gently.
  float flapDegrees = 38.0f;
  float flapSeconds = 0.36f;
  float glideDegrees = 10.0f;
  /// How loud a call is, 0 to 1.
  float callVolume = 0.4f;
  /// Bird i draws its random numbers from dice seeded with this plus i.
  unsigned seed = 31;
};

struct Flock {
  GameObject* target = nullptr;
  std::vector<GameObject*> birds;
  std::vector<RandomFlyer*> flyers;
};

/// Builds `values.birds` birds spread around their target, named Bird0, Bird1, ...
Flock BuildFlock(World& world, const FlockValues& values);

}  // namespace kf
