// The rounded shapes cover what they should, once: the coverage of their triangles (area times
// the mean of the corners' alpha) is the area of the rounded rectangle, with the soft edge half
// in and half out, and a shadow's is its band's plus the inside it was asked to fill. A gap or a
// doubled triangle, a corner rounded by the wrong radius or a band on the wrong side would each
// change the sum.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "engine/ui/RoundedShapes.h"
#include "engine/ui/UIRenderer.h"

namespace kf {
namespace {

constexpr float kPi = 3.14159265f;

struct Coverage {
  double weighted = 0;  // area times alpha (0 to 1)
  ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
};

class RoundedShapesTest : public test::GameTest {
 protected:
  RoundedShapesTest() { ui.Init(false); }
  // What `draw` adds to a frame's draw list.
  Coverage Measure(const std::function<void(ImDrawList&)>& draw) {
    ui.BeginFrame(1280, 720, 1.0f, 1.0f / 60.0f);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const int firstIndex = list.IdxBuffer.Size;
    draw(list);
    Coverage c;
    for (int i = firstIndex; i + 2 < list.IdxBuffer.Size; i += 3) {
      const ImDrawVert &a = list.VtxBuffer[list.IdxBuffer[i]], &b = list.VtxBuffer[list.IdxBuffer[i + 1]],
                       &d = list.VtxBuffer[list.IdxBuffer[i + 2]];
      const double area = std::abs((b.pos.x - a.pos.x) * (d.pos.y - a.pos.y) - (d.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) / 2;
      auto alpha = [](const ImDrawVert& v) { return static_cast<double>((v.col >> IM_COL32_A_SHIFT) & 0xFFu) / 255.0; };
      c.weighted += area * (alpha(a) + alpha(b) + alpha(d)) / 3.0;
      for (const ImDrawVert* v : {&a, &b, &d}) {
        c.lo = ImVec2(std::min(c.lo.x, v->pos.x), std::min(c.lo.y, v->pos.y));
        c.hi = ImVec2(std::max(c.hi.x, v->pos.x), std::max(c.hi.y, v->pos.y));
      }
    }
    ui.EndFrame();
    return c;
  }
  UIRenderer ui;
};

struct FillCase {
  const char* name;
  float w, h, radius;
  ImDrawFlags corners;
  int roundedCorners;  // how many corners the radius applies to
  float expectedRadius;
};

TEST_F(RoundedShapesTest, AFilledRoundedRectangleCoversItsAreaOnce) {
  const FillCase cases[] = {
      {"a panel", 300, 80, 20, 0, 4, 20},
      {"square corners", 120, 50, 0, 0, 0, 0},
      {"a pill: the radius is held to half the height", 240, 60, 100, 0, 4, 30},
      {"a circle", 64, 64, 32, 0, 4, 32},
      {"top corners only (a gloss band)", 180, 40, 16, ImDrawFlags_RoundCornersTop, 2, 16},
      {"bottom corners only may take the whole height", 200, 30, 28, ImDrawFlags_RoundCornersBottom, 2, 28},
      {"no corners", 90, 90, 20, ImDrawFlags_RoundCornersNone, 0, 0},
  };
  for (const FillCase& c : cases) {
    const ImVec2 lo(100, 200), hi(100 + c.w, 200 + c.h);
    const Coverage got = Measure([&](ImDrawList& l) { shapes::FillRoundedRect(l, lo, hi, IM_COL32_WHITE, c.radius, c.corners); });
    const double r = c.expectedRadius;
    const double expected = c.w * c.h - c.roundedCorners * (1.0 - kPi / 4.0) * r * r;
    // The arcs are chords: a circle loses under 1 % of its area to them, a missing soft edge 3 %.
    EXPECT_NEAR(got.weighted, expected, expected * 0.01 + 2.0) << c.name;
    EXPECT_NEAR(got.lo.x, lo.x - 0.5f, 0.01f) << c.name;
    EXPECT_NEAR(got.hi.y, hi.y + 0.5f, 0.01f) << c.name;
  }
}

// The band fades from the shadow's alpha at the outline to nothing `spread` out: its coverage is
// alpha x (perimeter x spread / 2 + pi x spread^2 / 3); inside, only the part asked for.
TEST_F(RoundedShapesTest, ASoftShadowFillsItsBandAndOnlyTheUncoveredInside) {
  const float w = 300, h = 100, r = 20, spread = 10, alpha = 0.4f;
  const ImVec2 lo(200, 300), hi(200 + w, 300 + h);
  const ImU32 color = IM_COL32(0, 0, 0, static_cast<int>(alpha * 255.0f + 0.5f));
  const double a = static_cast<double>((color >> IM_COL32_A_SHIFT) & 0xFFu) / 255.0;
  const double perimeter = 2 * (w + h) - 8 * r + 2 * kPi * r;
  const double band = a * (perimeter * spread / 2 + kPi * spread * spread / 3);
  const double corners = 2 * (1.0 - kPi / 4.0) * r * r;

  const Coverage all = Measure([&](ImDrawList& l) { shapes::SoftShadow(l, lo, hi, r, spread, color, lo.y); });
  EXPECT_NEAR(all.weighted, band + a * (w * h - 2 * corners), 0.01 * band);
  EXPECT_NEAR(all.lo.x, lo.x - spread, 0.01f);

  // Under an opaque panel ending 30 above the shadow's bottom only that strip is filled.
  const float from = hi.y - 30;
  const Coverage strip = Measure([&](ImDrawList& l) { shapes::SoftShadow(l, lo, hi, r, spread, color, from); });
  EXPECT_NEAR(strip.weighted, band + a * (w * 30 - corners), 0.01 * band);
}

}  // namespace
}  // namespace kf
