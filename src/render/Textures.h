#pragma once
// Pictures painted in code: kite faces, thread patterns, avatars and the game's icons.
#include <array>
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
/// The prize wheel's segment colours: segment 0 at the top, the others counterclockwise from it.
const std::array<glm::vec4, 8>& WheelSegmentColors();
/// The prize wheel (512 pixels): eight segments of those colours, white spokes, a rim of bulbs
/// and a gold hub; the prizes are drawn over it by the scene.
TexturePtr PrizeWheel();
/// The wheel's pin, pointing down.
TexturePtr WheelPointer();
/// Pet `index` (0..3): the dog's face on a round badge, in that dog's colours.
TexturePtr Pet(int index);
/// Names of the icons Icon() can paint.
const std::vector<std::string>& IconNames();
/// An icon by name ("coin", "gem", "spin", "swoop", "let_out", "pull_in", "cut", "gift", "lock", "star",
/// "spool").
TexturePtr Icon(const std::string& name);

}  // namespace kf::textures
