#pragma once
// The abbreviated number format for coin balances and prices: 899, 0.9k, 1.2k, 15k, 123.4M.
#include <string>

namespace kf {

/// 900 and above move to the next unit with one truncated decimal; suffixes "k", "M", "B", "T",
/// then "aa" to "bz". Negative amounts are shown in full.
std::string AbbreviateNumber(int n);

}  // namespace kf
