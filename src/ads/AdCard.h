#pragma once
// The in-house advertisement the local networks show: a full-screen card with one of the game's
// kites and a line about something to do in the game, a countdown to the reward and a close
// button. It is modal: it lies over every screen and takes every touch and the back key, and game
// time stands still behind it until it closes. Closing it before the countdown is over is a skip;
// the back key closes it as the close button does.
#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

enum class AdOutcome;

class AdCard : public Component {
 public:
  struct Handlers {
    /// The countdown is over: the viewer has earned the reward.
    std::function<void()> earned;
    /// The card closed; `watched` when the countdown was over by then.
    std::function<void(bool watched)> closed;
  };
  /// Builds the card over everything. `number` picks its kite and line; `closesBy` closes it by
  /// itself (Complete: when the countdown is over, Skip: at once), unset the viewer closes it.
  static AdCard* Open(World& world, int number, float countdownSeconds, std::optional<AdOutcome> closesBy,
                      Handlers handlers);

  /// Seconds of real time to watch before the reward is earned.
  float countdownSeconds = 5.0f;
  std::optional<AdOutcome> closesBy;
  Handlers handlers;
  /// "Reward in N", then "Reward earned!".
  Ref<Text> countdownText;
  /// Fills from the left over the countdown.
  Ref<Image> progress;

  void Update() override;
  /// Closes the card (the close button, the back key, the script's outcome).
  void Close();
  bool closed() const { return closed_; }

 private:
  void Refresh();
  float watched_ = 0.0f;
  bool earned_ = false;
  bool closed_ = false;
  /// The time scale behind the card, given back when it closes.
  float savedTimeScale_ = 1.0f;
};

}  // namespace kf
