#pragma once
// Rounded rectangles and soft shadows in shapes a software rasteriser draws cheaply. ImGui fills a
// rounded rectangle as a fan from one corner: long thin triangles that each touch most of the
// shape's pixel blocks, so every block is shaded several times over. Here the inside is a cross
// of two rectangles and a small fan in each corner, and the soft edge is a band around the
// outline. A shadow is one band that fades outward from the outline (not layers stacked under the
// whole shape), filled inside only where the shape over it leaves it uncovered.
#include <imgui.h>

namespace kf::shapes {

/// A filled rectangle from `min` to `max` whose corners in `corners` (ImDrawFlags_RoundCorners*,
/// 0 for all) are rounded by `radius`, with a soft edge half a pixel either side of the outline
/// (as ImGui's own anti-aliased fill).
void FillRoundedRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float radius, ImDrawFlags corners = 0);

/// The soft shadow of a rounded rectangle (`min`, `max`, `radius`: already moved where it falls):
/// `color` at the outline, fading to nothing `spread` outside it. Inside the outline it is filled
/// only from `insideFromY` down, where the shape casting it ends; pass min.y when that shape lets
/// light through.
void SoftShadow(ImDrawList& list, ImVec2 min, ImVec2 max, float radius, float spread, ImU32 color, float insideFromY);

}  // namespace kf::shapes
