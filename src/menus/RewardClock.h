#pragma once
// What the menu's timed rewards share: the collection time kept in the settings store (the
// device's local ticks as decimal text), the time left of a wait on the device clock, the
// countdown text, and the attention animation of a reward that is ready.
#include <cstdint>
#include <string>

namespace kf {

class GameObject;

namespace reward_clock {

/// Reads a stored collection time. Empty is absent (0, which is long ago); a value that is not a
/// decimal number of ticks is logged and also read as absent.
uint64_t ParseStamp(const std::string& stored, const std::string& key);
/// Stores `ticks` under `key` as decimal text.
void WriteStamp(const std::string& key, uint64_t ticks);
/// Seconds left of a wait of `msToWait` milliseconds that began at `last` when the clock reads
/// `now` (both in ticks). A beginning later than `now` (the clock was set back) counts as just
/// begun, so the whole wait is left rather than none of it.
float SecondsLeft(float msToWait, uint64_t last, int64_t now);
/// The countdown shown while waiting, "0h 02m : 05s". The seconds are counted up to the next whole
/// second, so the text never reads 00s while time is left.
std::string CountdownText(float secondsLeft);
/// Turns the attention animation (the animator on `object`) on or off; turned off, the object's
/// widget rests at its own size instead of where the pulse left it.
void SetAttention(GameObject* object, bool on);

}  // namespace reward_clock
}  // namespace kf
