/*
 * Turns frame work times into an index into the list of scales. AddFrame gathers times and tests
 * for a step down before a step up; Step moves the index and empties the history. A fixed scale
 * suspends this but leaves the index in place.
 */
#include "render/RenderScale.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Log.h"

namespace kf {

RenderScale::RenderScale(RenderScaleTuning tuning) : tuning_(std::move(tuning)), upWindow_(tuning_.upWindow) {
  // scale() indexes the list unchecked, so it needs an entry.
  if (tuning_.steps.empty()) tuning_.steps = {1.0f};
}

void RenderScale::AddFrame(double workMs) {
  if (fixed_ > 0.0f) return;
  recent_.push_back(workMs);
  if (sinceUp_ >= 0) ++sinceUp_;
  const int seen = static_cast<int>(recent_.size());
  if (seen >= tuning_.downWindow) {
    const auto window = recent_.end() - tuning_.downWindow;
    const auto longFrames = std::count_if(window, recent_.end(), [&](double ms) { return ms > tuning_.budgetMs; });
    if (longFrames >= tuning_.downLongFrames && step_ + 1 < static_cast<int>(tuning_.steps.size())) return Step(+1);
  }
  if (seen >= upWindow_) {
    const auto window = recent_.end() - upWindow_;
    const double quick = tuning_.budgetMs * tuning_.upBudgetShare;
    const auto quickFrames = std::count_if(window, recent_.end(), [&](double ms) { return ms <= quick; });
    // With the defaults, 108 of 120 frames must take at most 7.2 ms.
    if (quickFrames >= tuning_.upShare * upWindow_ && step_ > 0) return Step(-1);
    recent_.erase(recent_.begin(), recent_.end() - upWindow_);  // keep the window, not the history
  }
}

// The frames before a step say nothing about the frames after it.
void RenderScale::Step(int by) {
  // By default the wait grows 120, 240, 480 up to 1920 frames, and it never shrinks again.
  if (by > 0 && sinceUp_ >= 0 && sinceUp_ <= tuning_.upWindow)  // the last step up did not hold
    upWindow_ = std::min(upWindow_ * 2, tuning_.upWindow * tuning_.maxUpWaits);
  // After a step down, -1 keeps a second one in a row from doubling the wait again.
  sinceUp_ = by < 0 ? 0 : -1;
  step_ += by;
  recent_.clear();
  Log::Info(Str("3D view drawn at ", tuning_.steps[step_] * 100.0f, " % of the window's size"));
}

float RenderScale::scale() const { return fixed_ > 0.0f ? fixed_ : tuning_.steps[step_]; }

void RenderScale::SetFixed(float fixed) {
  fixed_ = std::clamp(fixed, 0.0f, 1.0f);
  recent_.clear();
}

}  // namespace kf
