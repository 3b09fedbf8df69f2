/*
 * Converts between stored tick stamps, remaining seconds and countdown text, and switches a
 * reward's pulse. A stamp read by ParseStamp feeds SecondsLeft, whose result CountdownText can
 * format. Nothing is kept here between calls.
 */
#include "menus/RewardClock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UI.h"

namespace kf::reward_clock {
namespace {
constexpr int64_t kTicksPerMillisecond = 10000;

bool AllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}
}  // namespace

uint64_t ParseStamp(const std::string& stored, const std::string& key) {
  if (stored.empty()) return 0;
  uint64_t ticks = 0;
  const char* end = stored.data() + stored.size();
  const auto [stop, error] = std::from_chars(stored.data(), end, ticks);
  // Above the largest signed tick count no clock can have written it.
  const bool usable = AllDigits(stored) && error == std::errc() && stop == end &&
                      ticks <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The signed limit checked above keeps the cast in SecondsLeft from turning negative.
  if (usable) return ticks;
  Log::Warning(Str("the stored ", key, " \"", stored, "\" is not a time; it is read as absent"));
  return 0;
}

void WriteStamp(const std::string& key, uint64_t ticks) { SettingsStore::SetString(key, std::to_string(ticks)); }

float SecondsLeft(float msToWait, uint64_t last, int64_t now) {
  const int64_t elapsedTicks = now - static_cast<int64_t>(last);
  // With 20,000,000 ticks elapsed this is 2000 ms, so a 5000 ms wait has 3 seconds left. The
  // result goes negative once the wait is over.
  const int64_t elapsedMs = elapsedTicks > 0 ? elapsedTicks / kTicksPerMillisecond : 0;
  return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

std::string CountdownText(float secondsLeft) {
  // 124.2 seconds rounds up to 125, shown as "0h 02m : 05s"; zero or less shows all zeros.
  const long total = secondsLeft > 0 ? static_cast<long>(std::ceil(secondsLeft)) : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%ldh %02ldm : %02lds", total / 3600, total % 3600 / 60, total % 60);
  return text;
}

void SetAttention(GameObject* object, bool on) {
  if (!object) return;
  Animator* animator = object->GetComponent<Animator>();
  // Leaves early when nothing changes, so the scale is reset only on the switch to off.
  if (!animator || animator->enabled() == on) return;
  animator->SetEnabled(on);
  if (on) return;
  if (auto* widget = object->GetComponent<Widget>()) widget->scale = {1.0f, 1.0f};
}

}  // namespace kf::reward_clock
