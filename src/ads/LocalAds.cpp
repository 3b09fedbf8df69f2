/*
 * Simulates advertisement loads and shows on a single list of timed deliveries, which Later fills
 * and EndFrame empties. Load settles its result only when its delivery runs, from the network
 * state, then the script, then the fill rate. Present settles the outcome at once, opens the card,
 * and sends the card's events back through the same list. Callers therefore hear nothing until
 * EndFrame runs, and never from inside their own call to Load or Present.
 */
#include "ads/LocalAds.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ads/AdCard.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/storage/SettingsStore.h"

namespace kf {
namespace {
/// A number stored under `key` (an integer, or a decimal text) within [least, most], or nothing.
std::optional<double> StoredNumber(const std::string& key, double least, double most) {
  if (!SettingsStore::HasKey(key)) return std::nullopt;
  double value = SettingsStore::GetInt(key, INT_MIN);
  // INT_MIN doubles as the mark for "no integer here", so only then is the key read again as text.
  if (value == INT_MIN) {
    const std::string text = SettingsStore::GetString(key);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number: "0.5s" stops at the "s", "1e999" sets errno, and
    // "nan" parses but is not finite. The last test matters because NaN would pass the range check
    // below, where both comparisons would be false.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value)) {
      Log::Warning(Str("settings: ", key, " \"", text, "\" is not a number; the default is kept"));
      return std::nullopt;
    }
  }
  if (value < least || value > most) {
    Log::Warning(Str("settings: ", key, " ", value, " is outside ", least, " to ", most, "; the default is kept"));
    return std::nullopt;
  }
  return value;
}
}  // namespace

// Each key falls back on its own, so an "AdFillRate" of 1.5 leaves 1.0 in place while a valid
// "AdLoadLatency" still applies. The currency, the countdown and viewerCloses are not read from
// the store.
AdStandInSettings AdStandInSettings::FromSettingsStore() {
  AdStandInSettings settings;
  settings.loadLatency = StoredNumber("AdLoadLatency", 0, 600).value_or(settings.loadLatency);
  settings.fillRate = StoredNumber("AdFillRate", 0, 1).value_or(settings.fillRate);
  settings.openFailureRate = StoredNumber("AdOpenFailureRate", 0, 1).value_or(settings.openFailureRate);
  settings.revenue = StoredNumber("AdRevenue", 0, 1000).value_or(settings.revenue);
  return settings;
}

LocalAds& LocalAds::Current() { return Engine::CurrentService<LocalAds>(); }

double LocalAds::Now() { return Time::realtimeSinceStartup(); }

bool LocalAds::Expired(AdSource source) const {
  // Without a word from a script `ready` is empty, which counts as not expired.
  const std::optional<bool>& ready = scripts_[Index(source)].ready;
  return ready && !*ready;
}

bool LocalAds::Chance(double rate) {
  if (rate <= 0) return false;
  if (rate >= 1) return true;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

std::string LocalAds::LoadError(AdSource source) {
  if (!Device::IsNetworkReachable()) return "the network cannot be reached";
  const std::optional<bool>& ready = scripts_[Index(source)].ready;
  // A script's word replaces the fill rate altogether: after SetReady(source, true) a load fills
  // even at a rate of 0, and no random number is drawn.
  if (ready ? !*ready : !Chance(settings_.fillRate)) return "no advertisement to give (no fill)";
  return "";
}

void LocalAds::Load(AdSource source, std::function<void(const std::string& error)> answer) {
  // Decided when the answer comes, as a network would: a script's word meanwhile counts.
  Later(settings_.loadLatency, [this, source, answer = std::move(answer)] { answer(LoadError(source)); });
}

bool LocalAds::showing() const { return card_ && !card_->closed(); }

void LocalAds::Present(AdSource source, ShowEvents events) {
  std::string error;
  std::optional<AdOutcome> outcome;
  // The order matters: a show refused because a card is up or the source has expired leaves the
  // queued outcomes untouched for the next show. A queued outcome in turn bypasses the random open
  // failure.
  if (showing()) {
    error = "another advertisement is showing";
  } else if (Expired(source)) {
    error = "the advertisement has expired";
  } else if (auto& queued = scripts_[Index(source)].outcomes; !queued.empty()) {
    outcome = queued.front();
    queued.pop_front();
    if (*outcome == AdOutcome::Fail) error = "the advertisement failed to open";
  } else if (Chance(settings_.openFailureRate)) {
    error = "the advertisement failed to open";
  }
  World* world = World::Current();
  if (error.empty() && !world) error = "there is no screen to show it on";
  if (!error.empty()) {
    Later(0.0, [failed = std::move(events.failed), error] {
      if (failed) failed(error);
    });
    return;
  }
  // An empty outcome reaches the card only when the viewer is to close it.
  if (!outcome && !settings_.viewerCloses) outcome = AdOutcome::Complete;

  AdCard::Handlers handlers;
  handlers.earned = [this, earned = std::move(events.earned)] {
    if (earned) Later(0.0, earned);
  };
  // The card's handlers only queue the caller's callbacks, so game code does not run while the
  // card is still inside its own handler.
  handlers.closed = [this, closed = std::move(events.closed)](bool watched) {
    if (closed) Later(0.0, [closed, watched] { closed(watched); });
  };
  card_ = AdCard::Open(*world, cardsShown_++, settings_.countdownSeconds, outcome, std::move(handlers));
  if (events.opened) Later(0.0, std::move(events.opened));
}

void LocalAds::Later(double seconds, std::function<void()> call) {
  deliveries_.push_back({Now() + seconds, std::move(call)});
}

void LocalAds::EndFrame() {
  // The tiny slack keeps a rounding error in Now() + seconds from holding a delivery back for
  // another frame.
  const double now = Now() + 1e-9;
  // What is due now; a delivery may queue more, which wait for a later frame.
  std::vector<Delivery> due;
  // Due deliveries leave the list before any is called, because a call may use Later, and growing
  // the vector would invalidate the iterator. Those due in the same frame run in the order they
  // were queued.
  for (auto it = deliveries_.begin(); it != deliveries_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = deliveries_.erase(it);
    } else {
      ++it;
    }
  }
  for (Delivery& delivery : due) delivery.call();
}

}  // namespace kf
