#pragma once
// The advertising service the ad manager loads and shows its advertisements from: rewarded
// advertisements and rewarded interstitials. Every callback and event arrives on the game's own
// thread, in a frame after the call that caused it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kf {

/// What a seen advertisement earned, as the service reports it.
struct AdValue {
  /// In millionths of the currency.
  long long valueMicros = 0;
  std::string currencyCode;
};

/// The reward the viewer earned by watching to the end.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// What a load asks for: nothing, or a few keywords.
struct AdRequest {
  std::vector<std::string> keywords;
};

/// One loaded full-screen advertisement (rewarded or rewarded interstitial) and its events. An
/// event handler left empty is not called.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  /// The service's own readiness test: false once shown, expired or destroyed.
  virtual bool CanShowAd() const = 0;
  /// Shows it; `onEarned` runs when the viewer has earned the reward.
  virtual void Show(std::function<void(const AdReward&)> onEarned) = 0;
  /// Releases it: no event comes from it afterwards.
  virtual void Destroy() = 0;
  /// What the service says about the response the advertisement came in.
  virtual std::string ResponseInfo() const = 0;

  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

/// The answer to a load: the advertisement, or nullptr and what went wrong.
using AdLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)>;

class AdService {
 public:
  virtual ~AdService() = default;
  /// Starts the service once; `onComplete` runs when it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void LoadRewarded(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) = 0;
  virtual void LoadRewardedInterstitial(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) = 0;
  /// The unit the service serves test rewarded interstitials from.
  virtual std::string RewardedInterstitialTestUnit() const = 0;
};

}  // namespace kf
