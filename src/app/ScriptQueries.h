#pragma once
// What scripts read from the game: the values widgets show, the names a mistyped name was meant
// to be, and a fingerprint of the state for comparing runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace kf {

/// The text a widget shows: a text, an input field's content, a drop-down's chosen option, a
/// button's label (or its child text).
bool WidgetText(GameObject& object, std::string& text);
/// The number a slider (its value), an image (its fill amount) or a drop-down (its chosen entry) shows.
bool WidgetNumber(GameObject& object, float& value);
/// What `print` shows: a slider's value, a toggle's state (on/off), an image's fill, else the text.
bool WidgetValue(GameObject& object, std::string& value);
/// Whether the object's control is interactable; false when it has no control.
bool Interactable(GameObject& object, bool& value);

/// The active objects' names nearest to a mistyped one (containing it, or a few letters off),
/// best first, at most `count`.
std::vector<std::string> NearestNames(const World& world, const std::string& typed, size_t count = 3);
/// Every active object's name with how many active objects carry it, in name order.
std::vector<std::pair<std::string, int>> ActiveNames(const World& world, const std::string& prefix);

/// Fingerprints of what a run has reached: the profile, the active objects' names and positions,
/// and the log. Equal runs have equal fingerprints.
struct StateHashes {
  uint64_t profile = 0, objects = 0, log = 0;
};
StateHashes HashState(const World& world);
/// Numbers the way `print` and messages show them: "0.5", "1500", "0.333333".
std::string FormatNumber(double value);

}  // namespace kf
