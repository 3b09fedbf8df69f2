#pragma once
// The second advertising network, the fallback of the ad manager: rewarded advertisements by
// ad unit. Its callbacks arrive on the game's own thread, in a frame after the call that caused them.
#include <functional>
#include <string>

namespace kf {

/// How a shown advertisement ended.
enum class ShowCompletion { Skipped, Completed, Unknown };

/// What the network tells its user; a callback left empty is not called.
struct SecondaryAdListener {
  std::function<void()> initializationComplete;
  std::function<void(const std::string& error, const std::string& message)> initializationFailed;
  std::function<void(const std::string& unit)> loaded;
  std::function<void(const std::string& unit, const std::string& error, const std::string& message)> failedToLoad;
  std::function<void(const std::string& unit)> showStarted;
  std::function<void(const std::string& unit)> clicked;
  std::function<void(const std::string& unit, ShowCompletion state)> showComplete;
  std::function<void(const std::string& unit, const std::string& error, const std::string& message)> showFailed;
};

class SecondaryAdNetwork {
 public:
  virtual ~SecondaryAdNetwork() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode, const SecondaryAdListener& listener) = 0;
  virtual void Load(const std::string& unit, const SecondaryAdListener& listener) = 0;
  virtual void Show(const std::string& unit, const SecondaryAdListener& listener) = 0;
};

}  // namespace kf
