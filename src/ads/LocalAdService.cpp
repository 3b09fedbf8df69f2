/*
 * Serves the AdService interface with in-house cards run by LocalAds. A load comes back from
 * LocalAds as a LocalFullScreenAd or an error, and Show hands LocalAds a set of events that are
 * passed on to the handlers the ad manager installed. Those events hold the advertisement weakly
 * and are dropped once it is destroyed, so a card that outlasts its advertisement reports nothing.
 */
#include "ads/LocalAdService.h"

#include <cmath>

#include "ads/LocalAds.h"
#include "engine/scene/Log.h"

namespace kf {

void LocalAdService::Initialize(std::function<void()> onComplete) {
  ads_.Later(0.0, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void LocalAdService::LoadRewarded(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) {
  Load(AdSource::Rewarded, unit, request, std::move(onLoaded));
}

void LocalAdService::LoadRewardedInterstitial(const std::string& unit, const AdRequest& request, AdLoaded onLoaded) {
  Load(AdSource::Interstitial, unit, request, std::move(onLoaded));
}

void LocalAdService::Load(AdSource source, const std::string& unit, const AdRequest& request, AdLoaded onLoaded) {
  std::string response = Str("in-house card for unit ", unit);
  for (const std::string& keyword : request.keywords) response += Str(", keyword ", keyword);
  // The answer captures LocalAds rather than `this`, so it does not depend on the service object
  // when it arrives.
  LocalAds& ads = ads_;
  ads_.Load(source, [&ads, source, response, onLoaded = std::move(onLoaded)](const std::string& error) {
    if (!onLoaded) return;
    if (error.empty()) onLoaded(std::make_shared<LocalFullScreenAd>(ads, source, response), "");
    else onLoaded(nullptr, error);
  });
}

LocalFullScreenAd::LocalFullScreenAd(LocalAds& ads, AdSource source, std::string response)
    : ads_(ads), source_(source), response_(std::move(response)) {}

bool LocalFullScreenAd::CanShowAd() const { return !shown_ && !destroyed_ && !ads_.Expired(source_); }

void LocalFullScreenAd::Fire(const std::weak_ptr<LocalFullScreenAd>& ad, void (*event)(LocalFullScreenAd&)) {
  // Held for the call: a handler may drop the manager's last reference to it.
  std::shared_ptr<LocalFullScreenAd> alive = ad.lock();
  // `event` is a plain function pointer, so the lambdas passed here capture nothing and get the
  // advertisement as their argument.
  if (alive && !alive->destroyed_) event(*alive);
}

void LocalFullScreenAd::Show(std::function<void(const AdReward&)> onEarned) {
  if (destroyed_) return;
  std::weak_ptr<LocalFullScreenAd> self = shared_from_this();
  if (shown_) {
    ads_.Later(0.0, [self] {
      Fire(self, [](LocalFullScreenAd& ad) {
        // The handler is called from a copy, so it stays whole even if it is replaced while it
        // runs.
        if (auto failed = ad.OnAdFullScreenContentFailed) failed("the advertisement was shown already");
      });
    });
    return;
  }
  shown_ = true;
  LocalAds::ShowEvents events;
  events.opened = [self] {
    Fire(self, [](LocalFullScreenAd& ad) {
      if (auto opened = ad.OnAdFullScreenContentOpened) opened();
      if (auto impression = ad.OnAdImpressionRecorded) impression();
      const AdStandInSettings& settings = ad.ads_.settings();
      // Revenue becomes millionths: 0.015 gives 15000. Rounding keeps a product that lands just
      // under a whole number from losing one.
      if (auto paid = ad.OnAdPaid) paid({std::llround(settings.revenue * 1e6), settings.currency});
    });
  };
  // Fire cannot carry onEarned, so the same test for a living, undestroyed advertisement is
  // written out here.
  events.earned = [self, onEarned = std::move(onEarned)] {
    std::shared_ptr<LocalFullScreenAd> alive = self.lock();
    if (alive && !alive->destroyed_ && onEarned) onEarned({"reward", 1.0});
  };
  events.closed = [self](bool) {
    Fire(self, [](LocalFullScreenAd& ad) {
      if (auto closed = ad.OnAdFullScreenContentClosed) closed();
    });
  };
  events.failed = [self](const std::string& error) {
    std::shared_ptr<LocalFullScreenAd> alive = self.lock();
    if (alive && !alive->destroyed_)
      if (auto failed = alive->OnAdFullScreenContentFailed) failed(error);
  };
  ads_.Present(source_, std::move(events));
}

}  // namespace kf
