#include "engine/ui/RoundedShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <imgui_internal.h>

namespace kf::shapes {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kSoftEdge = 0.5f;  // half of ImGui's anti-aliased fringe

// The corners in the order the outline runs (clockwise on screen, y down): top-left, top-right,
// bottom-right, bottom-left; each arc starts at `startAngle` and turns a quarter.
struct CornerSpec {
  ImDrawFlags flag;
  float startAngle;
  float sx, sy;  // the corner's outward diagonal
};
constexpr std::array<CornerSpec, 4> kCorners{{{ImDrawFlags_RoundCornersTopLeft, kPi, -1, -1},
                                              {ImDrawFlags_RoundCornersTopRight, 1.5f * kPi, 1, -1},
                                              {ImDrawFlags_RoundCornersBottomRight, 0.0f, 1, 1},
                                              {ImDrawFlags_RoundCornersBottomLeft, 0.5f * kPi, -1, 1}}};

// A rounded rectangle: its box, which corners are rounded, and the arcs' segment count.
struct Outline {
  ImVec2 min, max;
  float radius;
  ImDrawFlags corners;
  int segments;

  Outline(ImVec2 lo, ImVec2 hi, float r, ImDrawFlags flags) : min(lo), max(hi) {
    corners = (flags & ImDrawFlags_RoundCornersMask_) == 0 ? ImDrawFlags_RoundCornersAll : flags;
    if (corners & ImDrawFlags_RoundCornersNone) corners = 0;
    // Two arcs along one side share it; a single arc may take the whole side.
    auto both = [&](ImDrawFlags pair) { return (corners & pair) == pair; };
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    const float wide = both(ImDrawFlags_RoundCornersTop) || both(ImDrawFlags_RoundCornersBottom) ? w * 0.5f : w;
    const float tall = both(ImDrawFlags_RoundCornersLeft) || both(ImDrawFlags_RoundCornersRight) ? h * 0.5f : h;
    radius = std::max(0.0f, std::min({r, wide, tall}));
    // Fine enough that a chord strays under a third of a pixel from the arc.
    segments = std::clamp(static_cast<int>(std::ceil(std::sqrt(radius) * 1.1f)), 2, 12);
  }
  float RadiusOf(int c) const { return (corners & kCorners[c].flag) ? radius : 0.0f; }
  // The centre of corner c's arc (the corner itself when it is square).
  ImVec2 Centre(int c) const {
    const float r = RadiusOf(c);
    const CornerSpec& k = kCorners[c];
    return {(k.sx < 0 ? min.x : max.x) - k.sx * r, (k.sy < 0 ? min.y : max.y) - k.sy * r};
  }
  // Point `step` of corner c's arc, moved `by` outward (inward when negative). A square corner
  // keeps its point inward and rounds outward, as a blur of it would.
  ImVec2 Point(int c, int step, float by) const {
    const ImVec2 centre = Centre(c);
    const float reach = RadiusOf(c) + by;
    const CornerSpec& k = kCorners[c];
    if (reach < 0.0f) return {centre.x + k.sx * reach, centre.y + k.sy * reach};
    if (step == 0 || step == segments) {  // exact axis directions: the straight edges meet the arcs
      const bool first = step == 0;
      const bool horizontal = (c % 2 == 0) == first;  // TL and BR start horizontal, TR and BL vertical
      return horizontal ? ImVec2(centre.x + k.sx * reach, centre.y) : ImVec2(centre.x, centre.y + k.sy * reach);
    }
    const float a = k.startAngle + 0.5f * kPi * static_cast<float>(step) / static_cast<float>(segments);
    return {centre.x + std::cos(a) * reach, centre.y + std::sin(a) * reach};
  }
  int PointCount() const { return 4 * (segments + 1); }
};

void Vertex(ImDrawList& list, ImVec2 p, ImU32 color) { list.PrimWriteVtx(p, list._Data->TexUvWhitePixel, color); }

// The inside of the outline moved `by` inward: a cross of rectangles between the arcs' centres and
// a fan in each rounded corner, no triangle longer than the shape needs.
void FillInside(ImDrawList& list, const Outline& o, float by, ImU32 color) {
  const float top = o.Point(0, o.segments, -by).y, bottom = o.Point(2, o.segments, -by).y;
  const float left = o.Point(0, 0, -by).x, right = o.Point(2, 0, -by).x;
  // The cross's corners: the arc centres, or the inner corner where a corner is square.
  auto inner = [&](int c) { return o.RadiusOf(c) > by ? o.Centre(c) : o.Point(c, 0, -by); };
  const float xl = std::max(inner(0).x, inner(3).x), xr = std::min(inner(1).x, inner(2).x);
  const ImVec2 rects[3][2] = {{ImVec2(xl, top), ImVec2(xr, bottom)},
                              {ImVec2(left, inner(0).y), ImVec2(xl, inner(3).y)},
                              {ImVec2(xr, inner(1).y), ImVec2(right, inner(2).y)}};
  for (const auto& r : rects) {
    if (r[1].x <= r[0].x || r[1].y <= r[0].y) continue;
    list.PrimReserve(6, 4);
    list.PrimRect(r[0], r[1], color);
  }
  for (int c = 0; c < 4; ++c) {
    if (o.RadiusOf(c) <= by) continue;
    const int n = o.segments;
    list.PrimReserve(3 * n, n + 2);
    const ImDrawIdx first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    Vertex(list, o.Centre(c), color);
    for (int s = 0; s <= n; ++s) Vertex(list, o.Point(c, s, -by), color);
    for (int s = 0; s < n; ++s) {
      list.PrimWriteIdx(first);
      list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 1 + s));
      list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 2 + s));
    }
  }
}

// A band all round the outline from `from` to `to` (distances outward), its colour running from
// `fromColor` to `toColor` across it.
void Band(ImDrawList& list, const Outline& o, float from, ImU32 fromColor, float to, ImU32 toColor) {
  const int points = o.PointCount();
  list.PrimReserve(6 * points, 2 * points);
  const ImDrawIdx first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= o.segments; ++s) {
      Vertex(list, o.Point(c, s, from), fromColor);
      Vertex(list, o.Point(c, s, to), toColor);
    }
  for (int i = 0; i < points; ++i) {
    const auto a = static_cast<ImDrawIdx>(first + 2 * i), b = static_cast<ImDrawIdx>(first + 2 * ((i + 1) % points));
    for (ImDrawIdx idx : {a, static_cast<ImDrawIdx>(a + 1), static_cast<ImDrawIdx>(b + 1), a,
                          static_cast<ImDrawIdx>(b + 1), b})
      list.PrimWriteIdx(idx);
  }
}

ImU32 Clear(ImU32 color) { return color & ~IM_COL32_A_MASK; }

}  // namespace

void FillRoundedRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float radius, ImDrawFlags corners) {
  if ((color & IM_COL32_A_MASK) == 0 || max.x <= min.x || max.y <= min.y) return;
  const Outline outline(min, max, radius, corners);
  const float soft = std::min(kSoftEdge, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  FillInside(list, outline, soft, color);
  Band(list, outline, -soft, color, kSoftEdge, Clear(color));
}

void SoftShadow(ImDrawList& list, ImVec2 min, ImVec2 max, float radius, float spread, ImU32 color, float insideFromY) {
  if ((color & IM_COL32_A_MASK) == 0 || max.x <= min.x || max.y <= min.y) return;
  const Outline outline(min, max, radius, 0);
  Band(list, outline, 0.0f, color, std::max(spread, kSoftEdge), Clear(color));
  // Below the caster's straight sides only its lower corners need the shadow's inside; where the
  // cut would pass through the upper arcs the whole inside is filled.
  if (insideFromY <= min.y + outline.radius || insideFromY >= max.y - outline.radius) {
    FillInside(list, outline, 0.0f, color);
    return;
  }
  FillInside(list, Outline(ImVec2(min.x, insideFromY), max, outline.radius, ImDrawFlags_RoundCornersBottom), 0.0f,
             color);
}

}  // namespace kf::shapes
