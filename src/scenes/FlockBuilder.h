#pragma once
// Builds a flock of birds roaming over a place: each a low-poly bird flown by a RandomFlyer around
// a common target in the sky, flapping by its pace and gliding when idle, with its call. Birds have
// no collider: they meet nothing and nothing meets them. The values are in FlockValues.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "scenes/OpponentKiteBuilder.h"

namespace kf {

class RandomFlyer;

/// A bird's flight: wandering in a shell of 6 to 45 m around a point high over the place, over the
/// roofs (about 6 high) and the trees and under most kites, gliding at 5 m/s and flapping at 7 to
/// 12, in wide, easy curves; a quarter of the pace changes are a glide.
OpponentKiteValues BirdFlight();

/// How the birds fly and look.
struct FlockValues {
  int birds = 20;
  /// The point on the ground they circle over, and how high above it their target hangs.
  glm::vec3 over{0.0f};
  float targetHeight = 18.0f;
  /// How they fly: the kite pilot's settings, with a bird's numbers (BirdFlight).
  OpponentKiteValues flight = BirdFlight();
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
