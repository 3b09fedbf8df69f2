#include "core/CoinMath.h"

#include <algorithm>
#include <limits>

namespace kf {

int SaturatingAdd(int value, long long amount) {
  constexpr long long kLowest = std::numeric_limits<int>::min();
  constexpr long long kHighest = std::numeric_limits<int>::max();
  // A change wider than the whole range saturates from any value, so it is cut to that width first
  // and the sum below cannot overflow.
  const long long change = std::clamp(amount, kLowest - kHighest, kHighest - kLowest);
  return static_cast<int>(std::clamp(value + change, kLowest, kHighest));
}

}  // namespace kf
