#pragma once
// The stand-in of the advertising service: rewarded advertisements and rewarded interstitials
// that load from the local sources and show as the in-house card.
#include <memory>
#include <string>

#include "ads/AdService.h"

namespace kf {

class LocalAds;
enum class AdSource;

class LocalAdService : public AdService {
 public:
  explicit LocalAdService(LocalAds& ads) : ads_(ads) {}
  void Initialize(std::function<void()> onComplete) override;
  void LoadRewarded(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) override;
  void LoadRewardedInterstitial(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) override;
  std::string RewardedInterstitialTestUnit() const override { return "test-rewarded-interstitial"; }

 private:
  void Load(AdSource source, const std::string& unit, const AdRequest& request, AdLoaded onLoaded);
  LocalAds& ads_;
};

/// One advertisement of a local source: shown once, silent once destroyed.
class LocalFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
 public:
  LocalFullScreenAd(LocalAds& ads, AdSource source, std::string response);
  bool CanShowAd() const override;
  void Show(std::function<void(const AdReward&)> onEarned) override;
  void Destroy() override { destroyed_ = true; }
  std::string ResponseInfo() const override { return response_; }

 private:
  /// Runs one of the event handlers, unless the advertisement is gone or destroyed by then.
  static void Fire(const std::weak_ptr<LocalFullScreenAd>& ad, void (*event)(LocalFullScreenAd&));
  LocalAds& ads_;
  AdSource source_;
  std::string response_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace kf
