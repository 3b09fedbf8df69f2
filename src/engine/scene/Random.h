#pragma once
// The one seeded random source of the game, and streams of their own for what must not move the
// game's sequence (scenery), with the same draws.
#include <cstdint>
#include <random>

namespace kf {

/// A seeded generator: floats uniform with both ends included, integers with the upper bound
/// excluded.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed) : generator_(seed) {}
  void Seed(uint64_t seed) { generator_.seed(seed); }
  /// Uniform float in [0, 1], both ends included.
  float Value();
  /// Uniform float in [min, max], both ends included.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  /// Uniform integer in [min, max): the upper bound is excluded; returns min when max <= min.
  int Range(int min, int max);

 private:
  std::mt19937_64 generator_;
};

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
