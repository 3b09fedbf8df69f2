#pragma once
// The one rule for adding to a coin or gem balance (or any count kept in a 32-bit field of the
// profile): the sum is held within the 32-bit range, so a balance near the top stops at
// 2,147,483,647 instead of wrapping round to a large negative number, and one near the bottom
// stops at -2,147,483,648.

namespace kf {

/// `value` + `amount`, saturated to the 32-bit range. `amount` may be negative (a deduction).
int SaturatingAdd(int value, long long amount);

}  // namespace kf
