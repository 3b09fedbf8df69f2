/*
 * Books coin changes as totals for each source plus a short list of recent entries. Record() and
 * the end-of-frame check both write through Book(), which keeps totals and entries in step. The
 * expected balance is worked out from the start and the totals, so it stays right after old
 * entries are dropped.
 */
#include "economy/CoinLedger.h"

#include <sstream>

#include "core/PlayerDataManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {

const char* CoinSourceName(CoinSource source) {
  switch (source) {
    case CoinSource::Play: return "play";
    case CoinSource::Tree: return "tree";
    case CoinSource::Load: return "load";
    case CoinSource::KiteTrip: return "kite trip";
    case CoinSource::HaySale: return "hay sale";
    case CoinSource::Bag: return "bag";
    case CoinSource::TipBox: return "tip box";
    case CoinSource::Purchase: return "purchase";
    case CoinSource::Upgrade: return "upgrade";
    case CoinSource::Regrow: return "regrow";
    case CoinSource::Outside: return "outside";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "?";
}

CoinLedger& CoinLedger::Current() { return Engine::CurrentService<CoinLedger>(); }

void CoinLedger::Reset(int balance) {
  start_ = balance;
  for (Totals& totals : sources_) totals = Totals{};
  entries_.clear();
  started_ = true;
}

void CoinLedger::Open(const Component& wallet, int balance) {
  Reset(balance);
  wallet_ = &wallet;
  tied_ = true;
}

// A book tied to a wallet closes by itself once that wallet is gone; an untied one stays open.
bool CoinLedger::open() const { return started_ && (!tied_ || wallet_); }

void CoinLedger::Record(CoinSource source, int before, int after) {
  if (!open()) {
    // A wallet used before its scene started it: the book counts from here, and without a
    // wallet to follow it is not checked at the end of a frame.
    Reset(before);
    wallet_.reset();
    tied_ = false;
  }
  // Widened before subtracting: going from -2000000000 to 2000000000 is a change of 4000000000,
  // too large for 32 bits.
  Book(source, static_cast<int64_t>(after) - before, after);
}

// Debits are added up as positive amounts, while the entry keeps the sign. A change of 0 counts as
// a credit of 0 and still raises the count.
void CoinLedger::Book(CoinSource source, int64_t amount, int balance) {
  Totals& totals = sources_[Index(source)];
  (amount >= 0 ? totals.credits : totals.debits) += amount >= 0 ? amount : -amount;
  ++totals.count;
  entries_.push_back({Time::frameCount(), source, amount, balance});
  if (entries_.size() > kKeptEntries) entries_.pop_front();
}

int64_t CoinLedger::credits() const {
  int64_t sum = 0;
  for (const Totals& totals : sources_) sum += totals.credits;
  return sum;
}

int64_t CoinLedger::debits() const {
  int64_t sum = 0;
  for (const Totals& totals : sources_) sum += totals.debits;
  return sum;
}

std::string CoinLedger::Summary() const {
  std::ostringstream line;
  line << "coins " << expectedBalance() << " = start " << start_ << " + credits " << credits() << " - debits "
       << debits();
  const char* separator = "; ";
  for (int i = 0; i < kCoinSourceCount; ++i) {
    const Totals& totals = sources_[i];
    if (totals.count == 0) continue;
    line << separator << CoinSourceName(static_cast<CoinSource>(i));
    // A source with only zero changes prints "+0", so no listed source lacks a figure.
    if (totals.credits > 0 || totals.debits == 0) line << " +" << totals.credits;
    if (totals.debits > 0) line << " -" << totals.debits;
    line << " x" << totals.count;
    separator = ", ";
  }
  return line.str();
}

void CoinLedger::EndFrame() {
  if (!open() || !tied_) return;
  const PlayerData* record = PlayerDataManager::playerData.get();
  if (!record) return;
  const int64_t expected = expectedBalance();
  if (record->Score == expected) return;
  Log::Info(Str("CoinLedger: the balance is ", record->Score, " where the wallet's book says ", expected,
                "; the difference is booked as changed outside the wallet"));
  // Brings the book level with the balance, so one difference is reported once. With 100 expected
  // and a score of 150, +50 is booked and the next check expects 150.
  Book(CoinSource::Outside, record->Score - expected, record->Score);
}

}  // namespace kf
