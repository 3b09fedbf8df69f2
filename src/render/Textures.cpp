/*
 * Paints textures in memory from formulas, with no image files: kite faces, threads, round
 * portraits, a prize wheel and its pointer, and icons. Each public painter picks its colours, then
 * hands Paint a function from a point to a colour; Paint calls it once for each pixel and returns
 * the finished texture. Inside that function, signed distances (negative inside a shape) go to
 * Over, which lays one colour on what is already there, so the calls run from back to front. The
 * max of two distances keeps their overlap, a negated distance the outside, and abs(d) minus a
 * width an outline.
 */
#include "render/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "render/Palette.h"

namespace kf::textures {
namespace {

using glm::vec2;
using glm::vec4;

constexpr float kPi = 3.14159265f;
constexpr float kPixel = 2.0f / kSize;  // one pixel in the [-1, 1] picture space

// --- signed distances in picture space (y up, [-1, 1] on both axes) ---------------------------

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `angle` is in radians and turns the box counterclockwise about its centre; `half` holds half its
// width and height. Taking a number off the result grows the box by that much and rounds its
// corners, which several painters use.
float Box(vec2 p, vec2 c, vec2 half, float angle = 0.0f) {
  p -= c;
  float s = std::sin(-angle), co = std::cos(-angle);
  // Turning the point by -angle is the same as turning the box by angle, and leaves an
  // axis-aligned box to measure. With a quarter turn the offset (0, 1) becomes (1, 0), so a point
  // above the centre is measured along the box's width.
  p = vec2(co * p.x - s * p.y, s * p.x + co * p.y);
  vec2 d = glm::abs(p) - half;
  // The first term is the distance from outside, the second the depth inside; one of them is zero
  // for any point. With half = (0.3, 0.04), the offset (0.4, 0) gives 0.1 and the centre gives
  // -0.04.
  return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// |x| + |y| grows by the square root of 2 for each unit moved straight away from an edge, so
// 0.7071 turns it back into a distance. Past a corner the result is smaller than the true
// distance.
float Diamond(vec2 p, float r) { return (std::abs(p.x) + std::abs(p.y) - r) * 0.7071f; }

// A star with `points` straight-edged tips: `outer` is the tips' radius, `inner` the notches'.
float Star(vec2 p, vec2 c, float outer, float inner, int points = 5, float turn = 0.0f) {
  vec2 d = p - c;
  // The angle below runs clockwise from straight up. The hundred added sectors keep it positive,
  // since fmod keeps the sign of its first argument and a negative remainder would miss the fold.
  float sector = 2.0f * kPi / points;
  // Fold into half a sector: the star there is the triangle centre, tip, notch.
  float a = std::fmod(std::atan2(d.x, d.y) - turn + 100.0f * sector, sector);
  // Each tip is symmetric, so one edge stands for all of them. With five points a sector is 72
  // degrees: a direction 60 degrees past a tip folds to 12 degrees from the next.
  if (a > sector * 0.5f) a = sector - a;
  float r = glm::length(d);
  vec2 q(r * std::sin(a), r * std::cos(a));
  vec2 tip(0.0f, outer), notch(inner * std::sin(sector * 0.5f), inner * std::cos(sector * 0.5f));
  vec2 edge = notch - tip;
  // The clamp keeps the nearest point between tip and notch; without it, points beyond a tip would
  // be measured to the edge's endless line and the tips would grow spikes.
  float h = std::clamp(glm::dot(q - tip, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
  float distance = glm::length(q - tip - edge * h);
  auto side = [&](vec2 v) { return edge.x * v.y - edge.y * v.x; };
  // The centre is inside the star, so a point on the centre's side of the edge is inside too and
  // gets a negative distance.
  return side(q - tip) * side(-tip) > 0.0f ? -distance : distance;
}

// Turns a distance into a share of the pixel covered, fading over one pixel: half a pixel inside
// gives 1, on the edge 0.5, half a pixel outside 0.
float Coverage(float distance) { return std::clamp(0.5f - distance / kPixel, 0.0f, 1.0f); }

/// Paints `color` over `dst` where the shape with signed distance `d` lies.
void Over(vec4& dst, const vec4& color, float d) {
  // A translucent colour scales the coverage. Where nothing is covered the pixel is left exactly
  // as it was.
  float a = Coverage(d) * color.a;
  if (a <= 0) return;
  float outA = a + dst.a * (1 - a);
  // Colours are stored without their alpha multiplied in, so the weighted sum is divided by the
  // new alpha. Half-covering red over an empty pixel gives pure red at alpha 0.5, not dark red, so
  // outer edges get no dark fringe. The max avoids a division by almost nothing.
  vec4 rgb = (color * a + dst * dst.a * (1 - a)) / std::max(outA, 1e-5f);
  dst = vec4(rgb.r, rgb.g, rgb.b, outA);
}

// Scales the colour and keeps its alpha; a factor above 1 lightens, as the gift's lid and the
// wheel's outer parts use it.
vec4 Darker(const vec4& c, float f) { return vec4(glm::vec3(c) * f, c.a); }

/// Paints a square picture `size` pixels wide. Over() smooths edges over one pixel of the kit's
/// standard size: a larger picture multiplies its distances by size / kSize to keep them crisp.
TexturePtr Paint(const std::string& name, const std::function<vec4(vec2)>& shade, int size = kSize) {
  // `shade` runs to the end before this returns and is not kept, so the painters may capture their
  // locals by reference.
  auto texture = std::make_shared<Texture>(name, size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples lie at pixel centres, and row 0 is the top of the picture while y points up. At
      // size 4 a pixel is 0.5 wide, so pixel (0, 0) samples (-0.75, 0.75).
      vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
      texture->Set(x, y, shade(p));
    }
  return texture;
}

// Saturated colours for the kites and threads.
const vec4 kBold[12] = {palette::Hex(0xe63946), palette::Hex(0xff8c1a), palette::Hex(0xffd23f),
                        palette::Hex(0x3bb273), palette::Hex(0x17bebb), palette::Hex(0x2d7dd2),
                        palette::Hex(0x8e44ad), palette::Hex(0xff4f9a), palette::Hex(0x23202b),
                        palette::Hex(0xf7f4ea), palette::Hex(0xc2185b), palette::Hex(0xa4d72c)};

float Fract(float v) { return v - std::floor(v); }

// --- kite patterns ------------------------------------------------------------------------------

vec4 KitePattern(int kind, vec2 p, const vec4& a, const vec4& b, const vec4& c) {
  // `kind` runs from 0 to 11 as KiteFace passes it, so the default case is pattern 11. The pattern
  // fills the whole square; KiteFace cuts it to the diamond.
  vec4 out = a;
  switch (kind) {
    case 0:  // stripes
      out = Fract(p.y * 2.5f + 0.25f) < 0.5f ? a : b;
      // The 0.4 undoes the 2.5 stripes a unit, turning the phase back into a distance. The line is
      // 0.06 wide and lies only where a changes to b going up, for example round y = 0.1, and not
      // where b changes back to a.
      Over(out, c, std::abs(Fract(p.y * 2.5f + 0.25f) - 0.5f) * 0.4f - 0.03f);
      break;
    case 1:  // chevrons
      // Equal values of |x| - y form V shapes with the point down.
      out = Fract((std::abs(p.x) - p.y) * 2.2f) < 0.5f ? a : b;
      break;
    case 2:  // a big star
      Over(out, c, Circle(p, vec2(0), 0.62f));
      Over(out, b, Star(p, vec2(0), 0.58f, 0.25f));
      break;
    case 3: {  // eyes
      for (float side : {-0.3f, 0.3f}) {
        vec2 e(side, 0.05f);
        // The overlap of two circles shifted 0.16 up and down makes the almond. Its half height is
        // 0.27 - 0.16 = 0.11, just the radius of the iris painted next.
        float almond = std::max(Circle(p, e + vec2(0, -0.16f), 0.27f), Circle(p, e + vec2(0, 0.16f), 0.27f));
        Over(out, vec4(1), almond);
        Over(out, b, Circle(p, e, 0.11f));
        Over(out, vec4(0.05f, 0.05f, 0.08f, 1), Circle(p, e, 0.05f));
        Over(out, vec4(1), Circle(p, e + vec2(0.03f, 0.03f), 0.02f));
      }
      Over(out, c, Box(p, vec2(0, -0.45f), vec2(0.3f, 0.04f)));
      break;
    }
    case 4:  // moon and stars
      // One disc minus another shifted up and to the right leaves a crescent.
      Over(out, b, std::max(Circle(p, vec2(-0.05f, 0.0f), 0.5f), -Circle(p, vec2(0.17f, 0.12f), 0.42f)));
      Over(out, c, Star(p, vec2(0.35f, -0.3f), 0.13f, 0.05f));
      Over(out, c, Star(p, vec2(0.25f, 0.42f), 0.09f, 0.035f));
      break;
    case 5: {  // checkers along the diamond's edges
      // Cells are counted along x + y and x - y, the directions of the diamond's edges. The parity
      // of the sum gives the colour, and floor keeps the cells the same size across zero.
      int cell = static_cast<int>(std::floor((p.x + p.y) * 2.5f)) + static_cast<int>(std::floor((p.x - p.y) * 2.5f));
      out = (cell & 1) ? a : b;
      break;
    }
    case 6: {  // sun
      float angle = std::atan2(p.y, p.x);
      float ray = std::cos(angle * 12.0f);
      // The radius swells from 0.42 to 0.6 in twelve rays. The max flattens the negative half of
      // the wave, leaving gaps between the rays.
      Over(out, c, glm::length(p) - 0.42f - 0.18f * std::max(ray, 0.0f));
      Over(out, b, Circle(p, vec2(0), 0.38f));
      Over(out, Darker(b, 0.55f), Circle(p, vec2(-0.13f, 0.08f), 0.05f));
      Over(out, Darker(b, 0.55f), Circle(p, vec2(0.13f, 0.08f), 0.05f));
      // A thin ring cut to the part below y = -0.05 leaves the smile. The portraits make their
      // mouths the same way.
      Over(out, Darker(b, 0.55f), std::max(std::abs(Circle(p, vec2(0, 0.04f), 0.2f)) - 0.03f, p.y + 0.05f));
      break;
    }
    case 7:  // halves with a disc: the classic fighter kite
      out = p.x < 0 ? a : b;
      Over(out, c, Circle(p, vec2(0, -0.05f), 0.28f));
      // The inner disc swaps the halves' colours, so each half of it shows the colour of the other
      // side.
      Over(out, p.x < 0 ? b : a, Circle(p, vec2(0, -0.05f), 0.12f));
      break;
    case 8:  // nested diamonds
      out = Fract((std::abs(p.x) + std::abs(p.y)) * 3.5f) < 0.5f ? a : b;
      Over(out, c, Diamond(p, 0.18f));
      break;
    case 9: {  // polka dots
      vec2 cell = p * 3.0f;
      // Dividing by 3 brings the place within the cell back to picture units, so the radius and
      // the edge's softness keep their scale. The cell is a third wide, and a dot of radius 0.09
      // fits in it without being cut.
      vec2 local = vec2(Fract(cell.x) - 0.5f, Fract(cell.y) - 0.5f) / 3.0f;
      Over(out, b, Circle(local, vec2(0), 0.09f));
      Over(out, c, Circle(p, vec2(0), 0.16f));
      break;
    }
    case 10:  // quarters
      out = (p.y > std::abs(p.x)) ? a : (p.y < -std::abs(p.x)) ? b : (p.x < 0 ? c : Darker(c, 0.7f));
      Over(out, vec4(1), Circle(p, vec2(0), 0.12f));
      break;
    default: {  // lightning zigzag
      // A triangle wave of height 0.25 that repeats every half unit bends the level stripes into
      // zigzags.
      float zig = std::abs(Fract(p.x * 2.0f) - 0.5f) * 0.5f;
      out = Fract((p.y + zig) * 2.0f) < 0.5f ? a : b;
      Over(out, c, Star(p, vec2(0), 0.3f, 0.12f, 8));
      break;
    }
  }
  return out;
}

}  // namespace

TexturePtr KiteFace(int index) {
  // The doubled remainder brings negative indices into 0..35 as well: -1 gives 35, which is
  // pattern 11 in scheme 2. Twelve patterns in three colour schemes make 36 faces.
  int kind = ((index % 36) + 36) % 36 % 12;
  int scheme = ((index % 36) + 36) % 36 / 12;
  const vec4& a = kBold[(kind * 5 + scheme * 4) % 12];
  // The offset from a is 3, 4 or 5 entries of a table of twelve, so b is never the same entry as
  // a. Index 13 (pattern 1, scheme 1) takes entry 9 for a and entry 1 for b.
  const vec4& b = kBold[(kind * 5 + scheme * 4 + 3 + scheme) % 12];
  const vec4& c = kBold[(kind * 7 + scheme * 3 + 9) % 12 == (kind * 5 + scheme * 4) % 12 ? 2 : (kind * 7 + scheme * 3 + 9) % 12];
  // The name keeps the index as given, so 0 and 36 are the same picture under different names.
  return Paint("kite" + std::to_string(index), [&](vec2 p) {
    float edge = Diamond(p, 0.98f);
    // Beyond one pixel outside the diamond nothing can show, so the pattern is not worked out
    // there.
    if (edge > kPixel) return vec4(0.0f);
    vec4 out(0.0f);
    Over(out, KitePattern(kind, p, a, b, c), edge);
    // A dark hem along the edge and a thin spine, as on cloth stretched over spars.
    Over(out, vec4(0.12f, 0.1f, 0.14f, 1), std::max(edge, -(edge + 0.05f)));
    // The spine is trimmed to the diamond by the second distance and darkens the cloth only by
    // about a third.
    Over(out, vec4(0.12f, 0.1f, 0.14f, 0.35f), std::max(std::abs(p.x) - 0.008f, edge));
    return out;
  });
}

TexturePtr Thread(int index) {
  int i = ((index % 8) + 8) % 8;
  const vec4& a = kBold[(i * 5) % 12];
  const vec4& b = kBold[(i * 5 + 4) % 12];
  return Paint("thread" + std::to_string(index), [&](vec2 p) {
    // The number of turns a unit is whole (2, 3 or 4), so the two-unit-wide picture holds whole
    // twists and opposite edges match when it is repeated. A fractional count would leave a seam.
    float twist = Fract((p.x + p.y) * (2.0f + i % 3));
    vec4 out = twist < 0.5f ? a : b;
    // Odd threads get a pale line along the middle of the a strand, at a quarter turn; threads 4
    // to 7 also get a dark one where a meets b, at half a turn.
    if (i % 2 == 1) Over(out, vec4(1, 1, 1, 0.8f), std::abs(twist - 0.25f) * 0.5f - 0.02f);
    if (i >= 4) Over(out, Darker(a, 0.5f), std::abs(twist - 0.5f) * 0.5f - 0.015f);
    return out;
  });
}

TexturePtr Avatar(int index) {
  int i = ((index % 8) + 8) % 8;
  const vec4 skins[4] = {palette::Hex(0xf5d0b0), palette::Hex(0xe0a878), palette::Hex(0xb87a50), palette::Hex(0x7a4e30)};
  const vec4 hairs[4] = {palette::Hex(0x3a2418), palette::Hex(0x1a1a22), palette::Hex(0xd9a441), palette::Hex(0x9c4a24)};
  const vec4 skin = skins[i % 4];
  // Skin, hair colour and hairstyle all repeat after four, so portraits 0 and 4 have the same face
  // and differ only in badge and shirt.
  const vec4 hair = hairs[(i * 3 + 1) % 4];
  const vec4 badge = kBold[(i * 5 + 4) % 12];
  // i * 5 + 4 and i * 7 + 1 can't be equal modulo 12, because their difference, 2i - 3, is odd;
  // shirt and badge therefore take different colours.
  const vec4 shirt = kBold[(i * 7 + 1) % 12];
  return Paint("avatar" + std::to_string(index), [&](vec2 p) {
    vec4 out(0.0f);
    float badgeEdge = Circle(p, vec2(0), 0.97f);
    // Everything of the face stays inside the round badge.
    auto paint = [&](const vec4& color, float d) { Over(out, color, std::max(d, badgeEdge)); };
    paint(badge, badgeEdge);
    paint(shirt, Circle(p, vec2(0, -1.35f), 0.85f));
    // Painted before the skin, so that the face covers its middle and only the sides show.
    if (i % 4 == 3) paint(hair, Box(p, vec2(0, -0.05f), vec2(0.62f, 0.55f)) - 0.1f);  // long hair
    paint(skin, Circle(p, vec2(0, 0.0f), 0.52f));
    switch (i % 4) {
      case 0:
        // The second distance keeps just the part above y = 0.2, so the cap of hair leaves the
        // face free. The other styles are cut in the same way at their own heights.
        paint(hair, std::max(Circle(p, vec2(0, 0.12f), 0.56f), 0.2f - p.y));
        break;
      case 1:
        paint(hair, std::max(Circle(p, vec2(0, 0.1f), 0.55f), 0.28f - p.y));
        paint(hair, Circle(p, vec2(-0.5f, 0.45f), 0.18f));
        paint(hair, Circle(p, vec2(0.5f, 0.45f), 0.18f));
        break;
      case 2:
        paint(hair, std::max(Star(p, vec2(0, 0.3f), 0.5f, 0.3f, 9), 0.25f - p.y));
        break;
      default:
        paint(hair, std::max(Circle(p, vec2(0, 0.15f), 0.55f), 0.3f - p.y));
        break;
    }
    for (float side : {-0.19f, 0.19f}) {
      paint(vec4(0.1f, 0.08f, 0.1f, 1), Circle(p, vec2(side, 0.02f), 0.065f));
      paint(vec4(1), Circle(p, vec2(side + 0.02f, 0.045f), 0.02f));
      paint(vec4(1.0f, 0.45f, 0.5f, 0.45f), Circle(p, vec2(side * 1.65f, -0.16f), 0.08f));
    }
    paint(vec4(0.45f, 0.12f, 0.16f, 1), std::max(std::abs(Circle(p, vec2(0, -0.08f), 0.22f)) - 0.028f, p.y + 0.14f));
    // The negated distance lies outside radius 0.92 and paint trims it at 0.97, which leaves a
    // ring. It comes last so that it also frames the shirt and hair.
    paint(Darker(badge, 0.6f), -(badgeEdge + 0.05f));
    return out;
  });
}

// The order matters: entry 0 is the segment centred at the top, and the rest follow
// counterclockwise, as PrizeWheel indexes them. The array is built on the first call and stays
// valid, so callers may keep the reference.
const std::array<glm::vec4, 8>& WheelSegmentColors() {
  // Light and dark segments take turns, so each stands apart from both neighbours.
  static const std::array<glm::vec4, 8> colors = {palette::Hex(0xffd23f), palette::Hex(0x8e44ad), palette::Hex(0xf7f4ea),
                                                  palette::Hex(0xff8c1a), palette::Hex(0x3bb273), palette::Hex(0xe63946),
                                                  palette::Hex(0xff4f9a), palette::Hex(0x2d7dd2)};
  return colors;
}

TexturePtr PrizeWheel() {
  const vec4 rim = palette::Hex(0x2b2346), gold = palette::kCoin, goldDark = palette::Hex(0xc98a16);
  const vec4 bulb = palette::Hex(0xfff3b0), white(1.0f);
  const auto& colors = WheelSegmentColors();
  constexpr float kSegment = kPi / 4.0f;
  constexpr int kWheelSize = 512;
  return Paint("wheel", [&](vec2 p) {
    const float r = glm::length(p);
    vec4 out(0.0f);
    if (r > 1.0f) return out;
    auto over = [&](const vec4& color, float d) { Over(out, color, d * (kWheelSize / kSize)); };
    over(rim, r - 0.99f);
    // Each ring of the picture is painted only where it can show: a quarter of a million pixels.
    if (r < 0.91f && r > 0.26f) {
      // Counterclockwise from the top, as the wheel's prizes are numbered.
      const float turn = std::fmod(std::atan2(-p.x, p.y) + 2.0f * kPi + kSegment * 0.5f, 2.0f * kPi);
      // The half segment added above centres segment 0 on the top: 10 degrees clockwise of it
      // gives -10 + 360 + 22.5, wrapped to 12.5, so segment 0, while 30 degrees counterclockwise
      // gives 52.5, so segment 1. The mask keeps the index within the eight colours if rounding
      // reaches 8.
      const int segment = static_cast<int>(turn / kSegment) & 7;
      // Each segment a little lighter toward the rim, as if lit from the front.
      over(Darker(colors[static_cast<size_t>(segment)], 0.9f + 0.14f * r), r - 0.9f);
      // White spokes between the segments.
      const float across = std::abs(std::fmod(turn, kSegment) - kSegment * 0.5f);
      // The angle left to the segment's border times r is a length, so the spokes stay equally
      // wide from hub to rim instead of widening outward.
      over(white, std::max((kSegment * 0.5f - across) * r - 0.012f, r - 0.9f));
    }
    // The gold ring runs from 0.897 to 0.933 and so covers the segments' outer edge at 0.9. The
    // hub, of radius 0.3, likewise hides their inner limit at 0.26.
    if (std::abs(r - 0.915f) < 0.03f) over(gold, std::abs(r - 0.915f) - 0.018f);
    if (std::abs(r - 0.958f) < 0.035f) {
      // Sixteen bulbs round the rim, lit and unlit by turns.
      const float step = 2.0f * kPi / 16.0f;
      // Only the nearest bulb is tested, not all sixteen: 50 degrees is 2.2 steps of 22.5, so the
      // bulb at 45 degrees.
      const float nearest = std::round(std::atan2(p.y, p.x) / step) * step;
      const vec2 centre(std::cos(nearest) * 0.958f, std::sin(nearest) * 0.958f);
      // Even bulbs are lit. At the far left the angle jumps between -pi and pi, but steps -8 and 8
      // are both even and give the same bulb.
      const bool lit = (static_cast<int>(std::lround(nearest / step)) & 1) == 0;
      over(lit ? bulb : goldDark, Circle(p, centre, 0.026f));
    }
    if (r < 0.31f) {
      // The hub, under the spin button.
      over(goldDark, r - 0.3f);
      over(gold, r - 0.27f);
    }
    return out;
  }, kWheelSize);
}

TexturePtr WheelPointer() {
  const vec4 red = palette::Hex(0xe63946), dark = palette::Hex(0x7a1522), white(1.0f);
  return Paint("wheel_pointer", [=](vec2 p) {
    // A pin with its point down: a round head over a wedge.
    auto pin = [](vec2 q, float grow) {
      const float head = Circle(q, vec2(0.0f, 0.42f), 0.46f + grow);
      const float wedge = std::max(std::abs(q.x) * 1.25f + (q.y - 0.5f) * 0.5f - grow, -(q.y + 0.92f + grow));
      return std::min(head, wedge);
    };
    vec4 out(0.0f);
    // The grown dark shape goes first, so the red one laid on it leaves a dark outline.
    Over(out, dark, pin(p, 0.06f));
    Over(out, red, pin(p, 0.0f));
    Over(out, white, Circle(p, vec2(0.0f, 0.42f), 0.16f));
    Over(out, vec4(1, 1, 1, 0.35f), Circle(p, vec2(-0.16f, 0.6f), 0.1f));
    return out;
  });
}

TexturePtr Pet(int index) {
  // The village's four dogs: golden; black with a white face; chocolate; white with brown ears.
  struct Look {
    unsigned fur, face, ears, collar, badge;
  };
  const Look looks[4] = {{0xd8a064, 0xd8a064, 0x8a5a32, 0xe63946, 0xbfe0f0},
                         {0x2e2c34, 0xf3eee4, 0x2e2c34, 0x2d7dd2, 0xffe7a3},
                         {0x7a4a2a, 0x7a4a2a, 0x4a2a18, 0xffd23f, 0xc9f0c4},
                         {0xf3eee4, 0xf3eee4, 0xa0582a, 0x3bb273, 0xffd0dc}};
  const Look& l = looks[((index % 4) + 4) % 4];
  const vec4 fur = palette::Hex(l.fur), face = palette::Hex(l.face), ears = palette::Hex(l.ears);
  const vec4 collar = palette::Hex(l.collar), badge = palette::Hex(l.badge);
  const vec4 ink(0.1f, 0.08f, 0.1f, 1.0f), muzzle = glm::mix(face, vec4(1.0f), 0.45f);
  // An approximate distance: exact on the outline itself, and scaled by the shorter radius. Edges
  // therefore look softer at the ends of a long oval than along its sides.
  auto oval = [](vec2 q, vec2 c, vec2 radii) { return (glm::length((q - c) / radii) - 1.0f) * std::min(radii.x, radii.y); };
  constexpr int kPetSize = 256;
  return Paint("pet" + std::to_string(index), [=](vec2 p) {
    vec4 out(0.0f);
    const float badgeEdge = Circle(p, vec2(0), 0.97f);
    auto paint = [&](const vec4& color, float d) { Over(out, color, std::max(d, badgeEdge) * (kPetSize / kSize)); };
    paint(badge, badgeEdge);
    paint(fur, oval(p, vec2(0, -0.95f), vec2(0.62f, 0.5f)));  // chest
    // Laid over the chest but before the head, whose lower edge then overlaps the collar.
    paint(collar, Box(p, vec2(0, -0.5f), vec2(0.42f, 0.07f)) - 0.04f);
    paint(palette::kCoin, Circle(p, vec2(0, -0.63f), 0.08f));  // the tag
    paint(fur, oval(p, vec2(0, 0.02f), vec2(0.5f, 0.46f)));    // head
    paint(face, oval(p, vec2(0, 0.06f), vec2(0.36f, 0.4f)));
    for (float side : {-1.0f, 1.0f}) {
      // Ears hanging down beside the head.
      const vec2 c(side * 0.5f, 0.08f);
      paint(ears, std::max(oval(p, c, vec2(0.17f, 0.36f)), -(p.y - 0.5f)));
      paint(ink, Circle(p, vec2(side * 0.17f, 0.14f), 0.06f));
      paint(vec4(1), Circle(p, vec2(side * 0.17f + 0.02f, 0.16f), 0.02f));
    }
    // The muzzle is the face colour mixed 45% toward white; nose and tongue must follow it or it
    // would cover them.
    paint(muzzle, oval(p, vec2(0, -0.17f), vec2(0.26f, 0.19f)));
    paint(ink, oval(p, vec2(0, -0.07f), vec2(0.09f, 0.065f)));  // nose
    paint(palette::Hex(0xff7a8a), std::max(oval(p, vec2(0, -0.3f), vec2(0.08f, 0.1f)), p.y + 0.26f));  // tongue
    paint(Darker(badge, 0.7f), -(badgeEdge + 0.05f));
    return out;
  }, kPetSize);
}

const std::vector<std::string>& IconNames() {
  // Each name here has a branch in Icon. A name added only here would make Icon return null.
  static const std::vector<std::string> names = {"coin", "gem", "spin", "swoop", "let_out",
                                                 "pull_in", "cut", "gift", "lock", "star",
                                                 "check", "sound_on", "sound_off", "gear", "spool"};
  return names;
}

// Returns a texture named just as asked, or null for a name it doesn't know, so callers must check
// names that don't come from IconNames.
TexturePtr Icon(const std::string& name) {
  const vec4 gold = palette::kCoin, goldDark = palette::Hex(0xc98a16), ink = palette::kUiText;
  const vec4 white(1.0f);
  // Each painter holds copies of its colours: some are declared inside their branch and are gone
  // by the time the texture is painted below.
  std::function<vec4(vec2)> shade;
  if (name == "coin") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, goldDark, Circle(p, vec2(0), 0.9f));
      Over(o, gold, Circle(p, vec2(0), 0.74f));
      Over(o, goldDark, Star(p, vec2(0), 0.5f, 0.22f));
      // A disc minus the same disc shifted down and to the right leaves a thin shine along the
      // upper left.
      Over(o, vec4(1, 1, 1, 0.45f), std::max(Circle(p, vec2(0), 0.84f), -Circle(p, vec2(0.08f, -0.08f), 0.84f)));
      return o;
    };
  } else if (name == "gem") {
    const vec4 gem = palette::kGem, deep = palette::Hex(0x1a7fd0), light = palette::Hex(0xa8ecff);
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      // Above y = 0 the sides are upright at |x| = 0.89; below it they close in, to 0.44 at y =
      // -0.4. The next line cuts the top flat at y = 0.5.
      float body = std::max(std::abs(p.x) * 0.9f + std::max(-p.y, 0.0f) * 1.0f - 0.8f, std::abs(p.y - 0.05f) - 0.8f);
      body = std::max(body, p.y - 0.5f);
      Over(o, deep, body);
      Over(o, gem, std::max(body + 0.08f, p.x * 0.8f - p.y * 0.3f));
      Over(o, light, std::max(body + 0.08f, std::abs(p.y - 0.32f) - 0.14f));
      Over(o, white, Star(p, vec2(-0.35f, 0.35f), 0.14f, 0.04f, 4));
      return o;
    };
  } else if (name == "spin") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, ink, Circle(p, vec2(0, -0.05f), 0.88f));
      float angle = std::atan2(p.y + 0.05f, p.x);
      // atan2 can give exactly pi, which would be wedge 8; the mask wraps it round to wedge 0.
      int wedge = static_cast<int>(std::floor((angle + kPi) / (kPi / 4.0f))) & 7;
      Over(o, kBold[(wedge * 5) % 12], Circle(p, vec2(0, -0.05f), 0.78f));
      Over(o, white, Circle(p, vec2(0, -0.05f), 0.16f));
      // The pointer at the top.
      Over(o, palette::kUiAccent, std::max(std::abs(p.x) * 1.6f - (p.y - 0.62f), p.y - 0.98f));
      return o;
    };
  } else if (name == "swoop" || name == "let_out" || name == "pull_in") {
    int kind = name == "swoop" ? 0 : name == "let_out" ? 1 : 2;
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, palette::kUiAccent, Circle(p, vec2(0), 0.95f));
      if (kind == 0) {
        // A curved arrow sweeping round to the right.
        float arc = std::max(std::abs(Circle(p, vec2(0, -0.25f), 0.5f)) - 0.1f, -p.y - 0.25f);
        Over(o, white, arc);
        // The lower half of a square standing on its corner forms an arrowhead pointing down,
        // centred on the right end of the arc.
        Over(o, white, std::max({Box(p, vec2(0.5f, -0.3f), vec2(0.26f, 0.26f), kPi / 4), p.y + 0.3f}));
      } else {
        // One drawing serves both arrows: let_out points up, and pull_in is its mirror image with
        // every height negated.
        float dir = kind == 1 ? 1.0f : -1.0f;
        Over(o, white, Box(p, vec2(0, -0.15f * dir), vec2(0.1f, 0.42f)));
        vec2 tip(0, 0.55f * dir);
        // The first distance narrows the head to a point at the tip, and the second cuts it off
        // 0.38 behind. Multiplying both by dir keeps inside and outside right when it is flipped.
        float head = std::max(std::abs(p.x) * 0.85f + (p.y - tip.y) * dir, -(p.y - (tip.y - 0.38f * dir)) * dir);
        Over(o, white, head);
        Over(o, white, Box(p, vec2(0, -0.62f * dir), vec2(0.36f, 0.06f)));
      }
      return o;
    };
  } else if (name == "cut") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, palette::Hex(0xe63946), Circle(p, vec2(0), 0.95f));
      // The blades turn opposite ways and cross; each one's lower end meets a ring of the handle
      // on its own side.
      Over(o, white, Box(p, vec2(-0.1f, 0.15f), vec2(0.08f, 0.55f), -0.45f));
      Over(o, white, Box(p, vec2(0.1f, 0.15f), vec2(0.08f, 0.55f), 0.45f));
      Over(o, white, std::abs(Circle(p, vec2(-0.33f, -0.45f), 0.18f)) - 0.06f);
      Over(o, white, std::abs(Circle(p, vec2(0.33f, -0.45f), 0.18f)) - 0.06f);
      return o;
    };
  } else if (name == "gift") {
    const vec4 box = palette::Hex(0xe63946), ribbon = palette::Hex(0xffd23f);
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, box, Box(p, vec2(0, -0.3f), vec2(0.72f, 0.55f)));
      Over(o, Darker(box, 1.15f), Box(p, vec2(0, 0.32f), vec2(0.82f, 0.14f)));
      Over(o, ribbon, Box(p, vec2(0, -0.2f), vec2(0.12f, 0.66f)));
      Over(o, ribbon, std::abs(Circle(p, vec2(-0.24f, 0.62f), 0.2f)) - 0.07f);
      Over(o, ribbon, std::abs(Circle(p, vec2(0.24f, 0.62f), 0.2f)) - 0.07f);
      return o;
    };
  } else if (name == "lock") {
    const vec4 body = palette::Hex(0x8a8f9c), shackle = palette::Hex(0xc7ccd6);
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, shackle, std::max(std::abs(Circle(p, vec2(0, 0.2f), 0.42f)) - 0.1f, -p.y + 0.1f));
      // The arch above stops at y = 0.1; these legs carry it down into the body, which is painted
      // after them and hides their ends.
      Over(o, shackle, Box(p, vec2(-0.42f, 0.1f), vec2(0.1f, 0.12f)));
      Over(o, shackle, Box(p, vec2(0.42f, 0.1f), vec2(0.1f, 0.12f)));
      Over(o, body, Box(p, vec2(0, -0.35f), vec2(0.66f, 0.5f)) - 0.06f);
      Over(o, ink, Circle(p, vec2(0, -0.28f), 0.12f));
      Over(o, ink, Box(p, vec2(0, -0.48f), vec2(0.05f, 0.16f)));
      return o;
    };
  } else if (name == "spool") {
    // A wooden spool of line, its thread wound in bands.
    const vec4 wood = palette::Hex(0xc98a4b), thread = palette::Hex(0x2d7dd2);
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      const float wound = Box(p, vec2(0), vec2(0.5f, 0.56f)) - 0.04f;
      Over(o, thread, wound);
      // The slanted stripes read as wound thread, and the max with `wound` keeps them on the
      // spool.
      Over(o, Darker(thread, 0.7f), std::max(wound, std::abs(Fract(p.y * 5.0f + p.x * 0.8f) - 0.5f) * 0.2f - 0.03f));
      Over(o, vec4(1, 1, 1, 0.35f), std::max(wound, Box(p, vec2(-0.3f, 0.0f), vec2(0.06f, 0.5f))));
      for (float y : {0.72f, -0.72f}) {
        Over(o, Darker(wood, 0.7f), Box(p, vec2(0, y), vec2(0.8f, 0.14f)) - 0.04f);
        Over(o, wood, Box(p, vec2(0, y + 0.02f), vec2(0.74f, 0.1f)) - 0.03f);
      }
      return o;
    };
  } else if (name == "star") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, goldDark, Star(p, vec2(0, -0.05f), 0.98f, 0.45f));
      Over(o, palette::Hex(0xffe066), Star(p, vec2(0, -0.05f), 0.84f, 0.36f));
      return o;
    };
  } else if (name == "check") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, palette::kTractorGreen, Circle(p, vec2(0), 0.95f));
      Over(o, white, Box(p, vec2(-0.22f, -0.12f), vec2(0.11f, 0.3f), kPi / 4));
      // The long arm leans right and the short one left, so their lower ends meet to form the
      // tick's corner.
      Over(o, white, Box(p, vec2(0.16f, 0.04f), vec2(0.11f, 0.52f), -kPi / 5));
      return o;
    };
  } else if (name == "sound_on" || name == "sound_off") {
    const bool on = name == "sound_on";
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      Over(o, on ? palette::kUiAccent : palette::Hex(0x8a8f9c), Circle(p, vec2(0), 0.95f));
      // The speaker: a box and its cone.
      Over(o, white, Box(p, vec2(-0.36f, 0), vec2(0.14f, 0.18f)));
      // The cone's half height grows from 0.16 at the box to about 0.48 at x = 0.05; the other two
      // distances cut its ends upright.
      Over(o, white, std::max({std::abs(p.y) - (0.16f + (p.x + 0.3f) * 0.9f), -(p.x + 0.3f), p.x - 0.05f}));
      if (on) {
        for (float r : {0.28f, 0.5f})
          Over(o, white, std::max(std::abs(Circle(p, vec2(0.02f, 0), r)) - 0.05f, std::abs(p.y) - (p.x - 0.02f) * 1.1f));
      } else {
        Over(o, white, Box(p, vec2(0.36f, 0), vec2(0.05f, 0.26f), kPi / 4));
        Over(o, white, Box(p, vec2(0.36f, 0), vec2(0.05f, 0.26f), -kPi / 4));
      }
      return o;
    };
  } else if (name == "gear") {
    shade = [=](vec2 p) {
      vec4 o(0.0f);
      const float angle = std::atan2(p.y, p.x);
      // The radius steps between 0.7 and 0.86 to make eight teeth. The white disc uses the same
      // steps, so the dark rim is equally thick on teeth and in gaps.
      const float teeth = 0.08f * (std::cos(angle * 8.0f) > 0.2f ? 1.0f : -1.0f);
      Over(o, ink, Circle(p, vec2(0), 0.78f + teeth));
      Over(o, white, Circle(p, vec2(0), 0.52f + teeth));
      Over(o, ink, Circle(p, vec2(0), 0.42f));
      Over(o, white, Circle(p, vec2(0), 0.2f));
      return o;
    };
  } else {
    return nullptr;
  }
  return Paint(name, shade);
}

}  // namespace kf::textures
