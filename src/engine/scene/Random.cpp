/*
 * Serves the game-wide draws from one generator built on first use, so the order of calls decides
 * which number each caller gets.
 */
#include "engine/scene/Random.h"

namespace kf {
namespace {
RandomStream& Game() {
  static RandomStream stream(Random::kStartSeed);
  return stream;
}
}  // namespace

float RandomStream::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  constexpr uint64_t kSteps = (1u << 24) - 1;
  return static_cast<float>(generator_() >> 40) / static_cast<float>(kSteps);
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
  return static_cast<int>(dist(generator_));
}

void Random::Seed(uint64_t seed) { Game().Seed(seed); }
float Random::Value() { return Game().Value(); }
float Random::Range(float min, float max) { return Game().Range(min, max); }
int Random::Range(int min, int max) { return Game().Range(min, max); }

}  // namespace kf
