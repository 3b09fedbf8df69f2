/*
 * Divides the amount by 1000 until it falls below 900 and uses the number of steps as the index
 * into the suffix table.
 */
#include "core/NumberFormat.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace kf {
namespace {
constexpr int kSuffixCount = 57;

const std::array<std::string, kSuffixCount>& Suffixes() {
  static const std::array<std::string, kSuffixCount> table = [] {
    // The index is the power of 1000: 5 fixed entries, then 2 times 26 letter pairs, make 57.
    std::array<std::string, kSuffixCount> t{"", "k", "M", "B", "T"};
    int i = 5;
    for (char first : {'a', 'b'})
      for (char second = 'a'; second <= 'z'; ++second) t[static_cast<size_t>(i++)] = std::string{first, second};
    return t;
  }();
  return table;
}
}  // namespace

std::string AbbreviateNumber(int n) {
  float x = static_cast<float>(n);
  int i = 0;
  if (n >= 900) {
    // Every step in 32-bit float arithmetic, truncating: keep one decimal of the next unit.
    do {
      ++i;
      // 1250 becomes floor(12.5) / 10 = 1.2, shown as 1.2k; 900000 first gives 900, which is not
      // below the limit, so a second pass makes it 0.9M.
      x = std::floor(x / 100.0f) / 10.0f;
    } while (!(x < 900.0f) && i < kSuffixCount - 1);
  }
  char number[64];
  if (x != std::floor(x))
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(x));
  else
    std::snprintf(number, sizeof number, "%.0f", static_cast<double>(x));
  return number + Suffixes()[static_cast<size_t>(i)];
}

}  // namespace kf
