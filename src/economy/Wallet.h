#pragma once
// How the farm and its factories pay and charge: through the gameplay manager's coin operations,
// each booked in the coin ledger with its source. Prices are tested against the profile's balance
// itself (the manager's TotalsScore copy is brought in step with it on the way), so a stale copy
// can never let a purchase through that the balance cannot cover.
#include "economy/CoinLedger.h"

namespace kf::wallet {

/// The balance covers `price` (a price of 0 or less is never affordable: it is a wrong price).
bool CanAfford(int price);
/// Adds `coins` with the manager's "+N" pop-up. Without a gameplay manager nothing is paid (logged).
void Pay(int coins, CoinSource source);
/// Takes `price` when the balance covers it; false (and nothing taken) otherwise.
bool Charge(int price, CoinSource source);
/// The gameplay manager's "not enough coins" message.
void ShowNotEnoughCash();

}  // namespace kf::wallet
