#include "ads/LocalSecondaryNetwork.h"

#include "ads/LocalAds.h"
#include "engine/os/Device.h"

namespace kf {

void LocalSecondaryNetwork::Initialize(const std::string&, bool, const SecondaryAdListener& listener) {
  ads_.Later(ads_.settings().loadLatency, [this, listener] {
    // Reachability is tested when the latency has passed, not when Initialize is called. On
    // failure `initialized_` stays false, so Initialize can be called again.
    if (!Device::IsNetworkReachable()) {
      if (listener.initializationFailed) listener.initializationFailed("unreachable", "the network cannot be reached");
      return;
    }
    initialized_ = true;
    if (listener.initializationComplete) listener.initializationComplete();
  });
}

void LocalSecondaryNetwork::Load(const std::string& unit, const SecondaryAdListener& listener) {
  if (!initialized_) {
    ads_.Later(0.0, [unit, listener] {
      if (listener.failedToLoad) listener.failedToLoad(unit, "not initialised", "the network is not initialised");
    });
    return;
  }
  ads_.Load(AdSource::Secondary, [this, unit, listener](const std::string& error) {
    if (!error.empty()) {
      if (listener.failedToLoad) listener.failedToLoad(unit, "no fill", error);
      return;
    }
    // A set holds each unit once, so two loads of one unit still allow a single show.
    loaded_.insert(unit);
    if (listener.loaded) listener.loaded(unit);
  });
}

void LocalSecondaryNetwork::Show(const std::string& unit, const SecondaryAdListener& listener) {
  // The unit is spent before Present decides anything, so a show that fails to open also needs a
  // new load.
  if (!loaded_.erase(unit)) {
    ads_.Later(0.0, [unit, listener] {
      if (listener.showFailed) listener.showFailed(unit, "not ready", "no advertisement is loaded for this unit");
    });
    return;
  }
  // `earned` stays unset: this network reports the reward only through the completion state, where
  // watched gives Completed and anything else Skipped.
  LocalAds::ShowEvents events;
  events.opened = [unit, listener] {
    if (listener.showStarted) listener.showStarted(unit);
  };
  events.closed = [unit, listener](bool watched) {
    if (listener.showComplete) listener.showComplete(unit, watched ? ShowCompletion::Completed : ShowCompletion::Skipped);
  };
  events.failed = [unit, listener](const std::string& error) {
    if (listener.showFailed) listener.showFailed(unit, "show failed", error);
  };
  ads_.Present(AdSource::Secondary, std::move(events));
}

}  // namespace kf
