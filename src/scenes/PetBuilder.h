#pragma once
// Builds the pet dogs of the gameplay world, one at each home spot (by its kennel): a low-poly dog
// that trots and sits, walks on the navigation mesh, barks, carries a cut kite in its mouth, and
// carries the PetController. The values are in PetValues, one place to tune them.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "scenes/GamePlayValues.h"

namespace kf {

class PetController;

/// How the dogs walk, look and sound.
struct PetValues {
  /// Running speed, metres a second: faster than the player's sprint (6.5), so the dog keeps up,
  /// and well ahead of a ground opponent's run (4.2) to a landed kite.
  float speed = 7.5f;
  float acceleration = 16.0f;
  /// Turning toward where it runs, degrees a second: a dog turns on the spot.
  float angularSpeed = 720.0f;
  /// The dog stops and sits this far from the player (beside the legs) or runs this close to a kite.
  float stopDistance = 1.8f;
  /// Playback speed of the trot while walking or running.
  float animSpeed = 1.8f;
  /// Every dog a little larger than life, so that it reads at the walking camera's distance.
  float scale = 1.25f;
  /// The solid box a falling cut kite meets, at size 1: a dog's height and length.
  glm::vec3 boxSize{0.45f, 0.7f, 0.9f};
  /// How loud the barks are, 0 to 1.
  float barkVolume = 0.9f;
  /// The kite carried in the mouth, as big as a dog can hold.
  float mouthKiteScale = 0.36f;
  /// The trot: legs swing this much either way in one stride of these seconds; the tail wags.
  float trotLegDegrees = 32.0f;
  float trotSeconds = 0.5f;
  float tailWagDegrees = 30.0f;
  float tailWagSeconds = 0.3f;
  /// Sitting: the body leans back this far, front legs straight down, back legs folded forward.
  float sitLeanDegrees = 30.0f;
  float sitBodyHeight = 0.30f;
  float sitBackLegDegrees = 54.0f;
};

/// The dogs, in the order of their home spots (Pets[0] at the first).
struct BuiltPets {
  std::vector<GameObject*> pets;
  std::vector<PetController*> controllers;
};

/// Builds a dog at each home spot, following `player` when it is the player's pet.
BuiltPets BuildPets(World& world, const std::vector<Post>& homes, const PetValues& values, GameObject* player);

}  // namespace kf
