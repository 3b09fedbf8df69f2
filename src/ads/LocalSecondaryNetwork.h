#pragma once
// The stand-in of the second advertising network: one rewarded source, loaded by unit, shown as
// the in-house card, reporting whether the viewer watched to the end.
#include <set>
#include <string>

#include "ads/SecondaryAdNetwork.h"

namespace kf {

class LocalAds;

class LocalSecondaryNetwork : public SecondaryAdNetwork {
 public:
  explicit LocalSecondaryNetwork(LocalAds& ads) : ads_(ads) {}
  bool IsInitialized() const override { return initialized_; }
  /// Reaches the network after the load latency; fails while it cannot be reached.
  void Initialize(const std::string& gameId, bool testMode, const SecondaryAdListener& listener) override;
  void Load(const std::string& unit, const SecondaryAdListener& listener) override;
  /// Shows the unit's loaded advertisement; a unit shows once per load.
  void Show(const std::string& unit, const SecondaryAdListener& listener) override;

 private:
  LocalAds& ads_;
  bool initialized_ = false;
  std::set<std::string> loaded_;
};

}  // namespace kf
