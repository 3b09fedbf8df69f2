#pragma once
// The gameplay wallet's book: every coin the gameplay manager adds or takes is written here with
// where it came from, so tests, scripts and the statistics line can see what the economy paid and
// charged. The book holds the balance it opened with, the credits and debits of each source and
// the latest entries; at the end of every frame it compares the profile's balance with
// start + credits - debits and books any difference as coins changed outside the wallet (a script
// granting coins, a bug), with a log line, so the sum always explains the balance.
//
// One book per engine (a service), opened by the gameplay manager when it starts and closed when
// that manager goes.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/scene/Object.h"

namespace kf {

class Component;

/// Where coins come from or go to.
enum class CoinSource {
  Play,      // kite fights and catches (the default of a credit)
  Tree,      // the woodcutter felled a tree
  Load,      // the log truck took a load from the forest pile
  KiteTrip,  // the kite truck delivered its kites
  HaySale,   // the hay truck sold hay
  Bag,       // a money bag
  TipBox,    // the tip box
  Purchase,  // buying a place or a kite (the default of a debit)
  Upgrade,   // a factory or vehicle upgrade
  Regrow,    // regrowing the forest
  Outside,   // the balance changed without the wallet: booked by the end-of-frame check
};
constexpr int kCoinSourceCount = static_cast<int>(CoinSource::Outside) + 1;

/// The short name of a source, as the statistics line writes it ("tree", "kite trip").
const char* CoinSourceName(CoinSource source);

struct CoinEntry {
  long frame = 0;
  CoinSource source = CoinSource::Play;
  int64_t amount = 0;  // what the balance really changed by: positive a credit, negative a debit
  int balance = 0;     // the balance after it
};

class CoinLedger {
 public:
  /// The current engine's book.
  static CoinLedger& Current();

  /// Starts a fresh book at `balance`, kept open while `wallet` lives.
  void Open(const Component& wallet, int balance);
  /// Started and, when it follows a wallet, that wallet still lives.
  bool open() const;

  /// Books a change of the balance from `before` to `after`. A book that is not open opens at
  /// `before` (a wallet used before its scene started it).
  void Record(CoinSource source, int before, int after);

  int start() const { return start_; }
  int64_t credits() const;
  int64_t debits() const;
  int64_t credited(CoinSource source) const { return sources_[Index(source)].credits; }
  int64_t debited(CoinSource source) const { return sources_[Index(source)].debits; }
  int count(CoinSource source) const { return sources_[Index(source)].count; }
  /// start + credits - debits: what the balance must be.
  int64_t expectedBalance() const { return start_ + credits() - debits(); }
  /// The latest entries, oldest first (at most kKeptEntries).
  const std::deque<CoinEntry>& entries() const { return entries_; }
  static constexpr size_t kKeptEntries = 512;

  /// "coins 930 = start 5000 + credits 930 - debits 5000; tree +600 x20, load +120 x2, purchase -5000 x1"
  std::string Summary() const;

  /// The end-of-frame check against the profile's balance (called by the engine).
  void EndFrame();

 private:
  struct Totals {
    int64_t credits = 0, debits = 0;
    int count = 0;
  };
  static size_t Index(CoinSource source) { return static_cast<size_t>(source); }
  void Reset(int balance);
  void Book(CoinSource source, int64_t amount, int balance);

  Ref<const Component> wallet_;
  bool started_ = false;
  bool tied_ = false;  // follows a wallet: closes with it and is checked at the end of each frame
  int start_ = 0;
  Totals sources_[kCoinSourceCount];
  std::deque<CoinEntry> entries_;
};

}  // namespace kf
