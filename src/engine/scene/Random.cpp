#include "engine/scene/Random.h"

#include <random>

namespace kf {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen(Random::kStartSeed);
  return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  constexpr uint64_t kSteps = (1u << 24) - 1;
  return static_cast<float>(Generator()() >> 40) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
  return static_cast<int>(dist(Generator()));
}

}  // namespace kf
