#pragma once
// The stand-ins for the two advertising networks this machine cannot reach. Each of the three
// sources (the rewarded advertisement, the rewarded interstitial, the second network) loads after
// a latency, fills a share of its loads, and shows an in-house full-screen card (AdCard) that the
// viewer closes; a share of shows fails to open. A script decides a source's next outcome (the
// `ad` command): whether it has advertisements to give, and whether its next one plays to the
// end, is closed early or fails to open. With the network unreachable every load fails.
//
// The stand-ins are the engine's, as a real network would be the process's: they outlive every
// scene, and a script can set them up before the ad manager starts.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ads/LocalAdService.h"
#include "ads/LocalSecondaryNetwork.h"
#include "engine/scene/Object.h"

namespace kf {

class AdCard;

enum class AdSource { Rewarded, Interstitial, Secondary };
/// How a shown advertisement ends: watched to the end, closed early, or never opened.
enum class AdOutcome { Complete, Skip, Fail };

struct AdStandInSettings {
  /// Seconds of real time from a load to its answer.
  double loadLatency = 0.5;
  /// Share of loads that get an advertisement, 0 to 1.
  double fillRate = 1.0;
  /// Share of shows that fail to open, 0 to 1.
  double openFailureRate = 0.0;
  /// What a seen advertisement reports that it earned, in `currency`.
  double revenue = 0.012;
  std::string currency = "USD";
  /// Seconds a card is watched before its reward is earned.
  float countdownSeconds = 5.0f;
  /// An advertisement that no script decides waits for the viewer to close it (in a window);
  /// otherwise it plays to its end and closes by itself (headless).
  bool viewerCloses = false;

  /// The settings-store keys "AdLoadLatency", "AdFillRate", "AdOpenFailureRate" and "AdRevenue"
  /// (whole numbers or decimal texts) over the defaults; a value of the wrong form or out of its
  /// range is logged and the default kept.
  static AdStandInSettings FromSettingsStore();
};

class LocalAds {
 public:
  /// The current engine's stand-ins.
  static LocalAds& Current();

  void Configure(const AdStandInSettings& settings) { settings_ = settings; }
  const AdStandInSettings& settings() const { return settings_; }
  /// Restarts the draws of the fill and failure rates (the game's own randomness is not touched).
  void Seed(uint64_t seed) { random_.seed(seed); }

  AdService& primary() { return primary_; }
  SecondaryAdNetwork& secondary() { return secondary_; }

  // --- what a script decides ---
  /// Ready: every load of the source fills; unready: none does, and what it loaded has expired.
  void SetReady(AdSource source, bool ready) { scripts_[Index(source)].ready = ready; }
  /// The outcome of the source's next advertisement that is shown (in the order given).
  void QueueOutcome(AdSource source, AdOutcome outcome) { scripts_[Index(source)].outcomes.push_back(outcome); }

  // --- what the stand-in networks use ---
  /// True while a script says the source has nothing to give.
  bool Expired(AdSource source) const;
  /// Answers a load after the latency: "" when it got an advertisement, else what went wrong.
  void Load(AdSource source, std::function<void(const std::string& error)> answer);
  /// What a show tells its network, each at the end of a frame.
  struct ShowEvents {
    std::function<void()> opened;
    std::function<void()> earned;
    std::function<void(bool watched)> closed;
    std::function<void(const std::string& error)> failed;
  };
  /// Opens the card for an advertisement of `source`, or fails to.
  void Present(AdSource source, ShowEvents events);
  /// True while a card is up.
  bool showing() const;
  /// Runs `call` at the end of the first frame that ends `seconds` of real time from now.
  void Later(double seconds, std::function<void()> call);
  /// Delivers what is due (the engine calls it at the end of every frame).
  void EndFrame();

 private:
  struct SourceScript {
    std::optional<bool> ready;
    std::deque<AdOutcome> outcomes;
  };
  struct Delivery {
    double due;
    std::function<void()> call;
  };
  static size_t Index(AdSource source) { return static_cast<size_t>(source); }
  std::string LoadError(AdSource source);
  /// True with probability `rate`; draws only for a rate strictly between 0 and 1.
  bool Chance(double rate);
  static double Now();

  AdStandInSettings settings_;
  SourceScript scripts_[3];
  std::vector<Delivery> deliveries_;
  std::mt19937_64 random_{20261223};
  Ref<AdCard> card_;
  /// Picks the next card's kite and line.
  int cardsShown_ = 0;
  LocalAdService primary_{*this};
  LocalSecondaryNetwork secondary_{*this};
};

}  // namespace kf
