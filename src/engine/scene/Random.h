#pragma once
// The one seeded random source of the game.
#include <cstdint>

namespace kf {

class Random {
 public:
  /// Restarts the sequence from a seed (the command line's --seed).
  static void Seed(uint64_t seed);
  /// The seed a process starts with.
  static constexpr uint64_t kStartSeed = 20261223;
  /// Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Uniform integer in [min, max): the upper bound is excluded; returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [0, 1], both ends included.
  static float Value();
};

}  // namespace kf
