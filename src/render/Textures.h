#pragma once
// Pictures painted in code: kite faces, thread patterns, avatars and the game's icons.
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"

namespace kf::textures {

constexpr int kSize = 128;

/// Kite face `index` (0..35): a diamond with a bold pattern, transparent outside the diamond.
TexturePtr KiteFace(int index);
/// Thread `index` (0..7): a twisted line pattern that repeats along the line.
TexturePtr Thread(int index);
/// Avatar `index` (0..7): a friendly face on a round badge.
TexturePtr Avatar(int index);
/// Names of the icons Icon() can paint.
const std::vector<std::string>& IconNames();
/// An icon by name ("coin", "gem", "spin", "swoop", "let_out", "pull_in", "cut", "gift", "lock", "star").
TexturePtr Icon(const std::string& name);

}  // namespace kf::textures
