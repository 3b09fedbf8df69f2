#include "render/Models.h"

#include <cmath>

#include "render/MeshBuilder.h"
#include "render/Palette.h"

namespace kf::models {
namespace {

using glm::vec3;
using glm::vec4;
namespace pal = kf::palette;

const vec4 kWhite(1.0f);

// --- primitives (unit sized, centred, as the game expects of its stock shapes) ------------------

MeshPtr Quad() {
  MeshBuilder b;
  // Faces -z, towards a camera that looks along +z.
  b.Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
  return b.Build("quad");
}

MeshPtr Plane() {
  MeshBuilder b;
  b.Quad({-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5});
  return b.Build("plane");
}

// --- kite ---------------------------------------------------------------------------------------

constexpr float kKiteHalfWidth = 0.5f, kKiteHalfHeight = 0.6f, kKiteBow = 0.09f;

MeshPtr KiteFace() {
  MeshBuilder b;
  // Four panels round a centre; the side tips bow back as the cross spar bends in the wind.
  vec3 c(0, 0, 0), t(0, kKiteHalfHeight, 0), r(kKiteHalfWidth, 0, kKiteBow), bo(0, -kKiteHalfHeight, 0),
      l(-kKiteHalfWidth, 0, kKiteBow);
  glm::vec2 uc(0.5f, 0.5f), ut(0.5f, 0.0f), ur(1.0f, 0.5f), ub(0.5f, 1.0f), ul(0.0f, 0.5f);
  // Both sides carry the picture: the flyer sees the front from -z, the others the back.
  b.Triangle(c, t, l, uc, ut, ul);
  b.Triangle(c, r, t, uc, ur, ut);
  b.Triangle(c, bo, r, uc, ub, ur);
  b.Triangle(c, l, bo, uc, ul, ub);
  b.Triangle(c, l, t, uc, ul, ut);
  b.Triangle(c, t, r, uc, ut, ur);
  b.Triangle(c, r, bo, uc, ur, ub);
  b.Triangle(c, bo, l, uc, ub, ul);
  return b.Build("kite_face");
}

MeshPtr KiteSpars() {
  MeshBuilder b;
  b.Color(pal::kWood);
  b.Beam({0, kKiteHalfHeight, 0.012f}, {0, -kKiteHalfHeight, 0.012f}, 0.022f);
  // The bowed cross spar: a few straight pieces along a curve.
  const int pieces = 4;
  for (int i = 0; i < pieces; ++i) {
    float x0 = -kKiteHalfWidth + 2 * kKiteHalfWidth * i / pieces, x1 = -kKiteHalfWidth + 2 * kKiteHalfWidth * (i + 1) / pieces;
    auto bow = [](float x) { return kKiteBow * (x / kKiteHalfWidth) * (x / kKiteHalfWidth) + 0.015f; };
    b.Beam({x0, 0.02f, bow(x0)}, {x1, 0.02f, bow(x1)}, 0.02f);
  }
  return b.Build("kite_spars");
}

MeshPtr KiteTail() {
  MeshBuilder b;
  // A ribbon that waves down and back from the bottom tip, with a bow every few links.
  const int links = 12;
  const float length = 1.6f, width = 0.07f;
  auto at = [&](int i) {
    float t = static_cast<float>(i) / links;
    return vec3(0.12f * std::sin(t * 9.0f), -kKiteHalfHeight - t * length, 0.25f * t);
  };
  for (int i = 0; i < links; ++i) {
    vec3 p0 = at(i), p1 = at(i + 1);
    vec3 side(width * 0.5f, 0, 0);
    b.Quad(p0 - side, p0 + side, p1 + side, p1 - side, true);
    if (i % 3 == 2) {
      vec3 knot = p1;
      b.Triangle(knot, knot + vec3(0.11f, 0.05f, 0), knot + vec3(0.11f, -0.05f, 0));
      b.Triangle(knot, knot + vec3(-0.11f, -0.05f, 0), knot + vec3(-0.11f, 0.05f, 0));
      b.Triangle(knot, knot + vec3(0.11f, -0.05f, 0), knot + vec3(0.11f, 0.05f, 0));
      b.Triangle(knot, knot + vec3(-0.11f, 0.05f, 0), knot + vec3(-0.11f, -0.05f, 0));
    }
  }
  return b.Build("kite_tail");
}

MeshPtr Winder() {
  MeshBuilder b;
  // Slot 0: the wooden spool and handles; slot 1: the roll of thread (takes the thread material).
  b.Color(pal::kWood);
  b.CylinderX({-0.13f, 0, 0}, 0.1f, 0.02f, 10);
  b.CylinderX({0.13f, 0, 0}, 0.1f, 0.02f, 10);
  b.Beam({-0.2f, 0, 0}, {0.2f, 0, 0}, 0.025f);
  b.NextSubmesh();
  b.Color(kWhite);
  b.CylinderX({0, 0, 0}, 0.075f, 0.24f, 10);
  return b.Build("winder");
}

// --- buildings ----------------------------------------------------------------------------------

void Windows(MeshBuilder& b, float width, float y, float frontZ, int count) {
  for (int i = 0; i < count; ++i) {
    float x = -width * 0.5f + width * (i + 0.5f) / count;
    b.Color(pal::kTrim).Box({x, y, frontZ + 0.02f}, {0.62f, 0.62f, 0.06f});
    b.Color(pal::kWindow).Box({x, y, frontZ + 0.05f}, {0.48f, 0.48f, 0.04f});
  }
}

// `far`: the same outline without the door and windows, for houses a long way off.
MeshPtr House(const std::string& name, const vec4& wall, const vec4& roof, int floors, bool far = false) {
  MeshBuilder b;
  const float w = 4.2f, d = 3.6f, h = 2.6f * floors;
  b.Color(pal::kStone).StandingBox({0, 0, 0}, {w + 0.2f, 0.25f, d + 0.2f});
  b.Color(wall).StandingBox({0, 0.25f, 0}, {w, h, d});
  b.Color(roof).Roof({0, 0.25f + h, 0}, w, d, 1.7f, 0.3f);
  b.Color(pal::kFactoryBrick).StandingBox({1.1f, 0.25f + h + 0.6f, -0.6f}, {0.45f, 1.4f, 0.45f});
  if (far) return b.Build(name);
  b.Color(pal::kDoor).StandingBox({-0.9f, 0.25f, d * 0.5f}, {0.85f, 1.7f, 0.1f});
  b.Color(pal::kCoin).Box({-0.6f, 1.1f, d * 0.5f + 0.07f}, {0.08f, 0.08f, 0.05f});
  Windows(b, w * 0.5f, 1.45f, d * 0.5f, 1);
  b.At({w * 0.25f, 0, 0});
  Windows(b, w * 0.5f, 1.45f, d * 0.5f, 1);
  b.Reset();
  if (floors > 1) Windows(b, w, 1.45f + 2.6f, d * 0.5f, 2);
  return b.Build(name);
}

MeshPtr Barn(bool far = false) {
  MeshBuilder b;
  const float w = 6.0f, d = 8.0f, h = 3.6f;
  b.Color(pal::kBarnRed).StandingBox({0, 0, 0}, {w, h, d});
  b.Color(pal::kRoofBrown).At({0, 0, 0}, 90.0f).Roof({0, h, 0}, d, w, 2.6f, 0.3f);
  b.Reset();
  if (far) return b.Build("barn_far");
  b.Color(pal::kTrim);
  b.StandingBox({0, 0, d * 0.5f}, {2.8f, 2.9f, 0.08f});
  b.Color(pal::kBarnRed).StandingBox({0, 0.12f, d * 0.5f + 0.03f}, {2.5f, 2.66f, 0.06f});
  b.Color(pal::kTrim);
  b.Beam({-1.25f, 0.15f, d * 0.5f + 0.08f}, {1.25f, 2.75f, d * 0.5f + 0.08f}, 0.12f);
  b.Beam({1.25f, 0.15f, d * 0.5f + 0.08f}, {-1.25f, 2.75f, d * 0.5f + 0.08f}, 0.12f);
  return b.Build("barn");
}

MeshPtr Factory(const std::string& name, const vec4& wall, const vec4& accent) {
  MeshBuilder b;
  const float w = 9.0f, d = 7.0f, h = 4.2f;
  b.Color(pal::kStone).StandingBox({0, 0, 0}, {w + 0.3f, 0.3f, d + 0.3f});
  b.Color(wall).StandingBox({0, 0.3f, 0}, {w, h, d});
  // A saw-tooth roof of three north lights.
  for (int i = 0; i < 3; ++i) {
    float x0 = -w * 0.5f + w * i / 3.0f, x1 = x0 + w / 3.0f, y = 0.3f + h;
    vec3 a(x0, y, d * 0.5f), bb(x1, y, d * 0.5f), c(x1, y + 1.4f, d * 0.5f);
    vec3 a2(x0, y, -d * 0.5f), b2(x1, y, -d * 0.5f), c2(x1, y + 1.4f, -d * 0.5f);
    b.Color(pal::kFactoryGrey);
    b.Quad(a, c, c2, a2);       // the long slope
    b.Color(pal::kWindow);
    b.Quad(bb, b2, c2, c);      // the glazed upright
    b.Color(pal::kFactoryGrey);
    b.Triangle(a, bb, c);       // gable ends
    b.Triangle(b2, a2, c2);
  }
  b.Color(pal::kFactoryBrick);
  b.Cylinder({-w * 0.5f + 1.0f, 0.3f, -d * 0.5f + 1.0f}, 0.55f, 0.42f, h + 4.5f, 8);
  b.Color(accent).Cylinder({-w * 0.5f + 1.0f, 0.3f + h + 3.6f, -d * 0.5f + 1.0f}, 0.5f, 0.5f, 0.5f, 8);
  b.Color(accent).StandingBox({0.8f, 0.3f, d * 0.5f}, {3.2f, 3.0f, 0.12f});
  b.Color(pal::kMetal);
  for (int i = 0; i < 6; ++i) b.Box({0.8f, 0.55f + i * 0.48f, d * 0.5f + 0.08f}, {3.0f, 0.06f, 0.04f});
  b.Color(accent).Box({-2.6f, 0.3f + h - 0.5f, d * 0.5f + 0.05f}, {3.0f, 0.7f, 0.1f});
  Windows(b, 3.0f, 2.0f, d * 0.5f, 2);
  return b.Build(name);
}

// --- trees and plants ---------------------------------------------------------------------------
// Each tree has a far form of the same outline and colours in a tenth of the triangles.

MeshPtr TreeRound(bool far = false) {
  MeshBuilder b;
  b.Color(pal::kBark).Cylinder({0, 0, 0}, 0.22f, 0.14f, 2.0f, far ? 3 : 6, !far);
  b.Color(pal::kLeaf).Sphere({0, 2.7f, 0}, 1.25f, far ? 0 : 1);
  b.Color(pal::kLeafLight).Sphere({0.55f, 3.3f, 0.3f}, 0.75f, far ? 0 : 1);
  return b.Build(far ? "tree_round_far" : "tree_round");
}

MeshPtr TreePine(bool far = false) {
  MeshBuilder b;
  b.Color(pal::kBark).Cylinder({0, 0, 0}, 0.2f, 0.12f, 1.2f, far ? 3 : 6, !far);
  for (int i = 0; i < 3; i += far ? 2 : 1)
    b.Color(i == 1 ? pal::kLeaf : pal::kPine)
        .Cylinder({0, 1.0f + i * 1.0f, 0}, 1.3f - i * 0.32f, 0.0f, far && i == 0 ? 2.7f : 1.7f, far ? 5 : 7, !far);
  return b.Build(far ? "tree_pine_far" : "tree_pine");
}

MeshPtr TreeBirch(bool far = false) {
  MeshBuilder b;
  b.Color(pal::kBirch).Cylinder({0, 0, 0}, 0.13f, 0.09f, 3.0f, far ? 3 : 6, !far);
  if (!far) {
    b.Color(pal::kTyre);
    for (int i = 0; i < 4; ++i) b.Box({0.1f, 0.6f + i * 0.6f, 0.06f}, {0.06f, 0.05f, 0.08f});
  }
  b.Color(pal::kLeafLight).Capsule({0, 3.5f, 0}, 0.85f, 3.0f, far ? 4 : 7);
  return b.Build(far ? "tree_birch_far" : "tree_birch");
}

MeshPtr TreeFruit(bool far = false) {
  MeshBuilder b;
  b.Color(pal::kBark).Cylinder({0, 0, 0}, 0.2f, 0.13f, 1.6f, far ? 3 : 6, !far);
  b.Color(pal::kLeaf).Sphere({0, 2.3f, 0}, 1.1f, far ? 0 : 1);
  if (far) return b.Build("tree_fruit_far");
  b.Color(pal::kRoofRed);
  const vec3 fruit[6] = {{0.8f, 2.6f, 0.6f}, {-0.7f, 2.2f, 0.7f}, {0.2f, 1.9f, 1.0f},
                         {-0.9f, 2.7f, -0.4f}, {0.6f, 2.0f, -0.8f}, {0.0f, 3.2f, 0.6f}};
  for (const vec3& f : fruit) b.Sphere(f, 0.14f, 0);
  return b.Build("tree_fruit");
}

MeshPtr Bush() {
  MeshBuilder b;
  b.Color(pal::kLeaf).Sphere({0, 0.45f, 0}, 0.6f, 1);
  b.Color(pal::kLeafLight).Sphere({0.45f, 0.35f, 0.2f}, 0.42f, 0);
  return b.Build("bush");
}

MeshPtr Stump() {
  MeshBuilder b;
  b.Color(pal::kBark).Cylinder({0, 0, 0}, 0.26f, 0.22f, 0.45f, 7);
  b.Color(pal::kHay).Cylinder({0, 0.45f, 0}, 0.2f, 0.2f, 0.02f, 7);
  return b.Build("tree_stump");
}

MeshPtr Log() {
  MeshBuilder b;
  b.Color(pal::kBark).CylinderX({0, 0.2f, 0}, 0.2f, 2.2f, 7);
  b.Color(pal::kHay);
  b.CylinderX({-1.11f, 0.2f, 0}, 0.16f, 0.02f, 7);
  b.CylinderX({1.11f, 0.2f, 0}, 0.16f, 0.02f, 7);
  return b.Build("log");
}

MeshPtr LogPile() {
  MeshBuilder b;
  const int rows[3] = {3, 2, 1};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < rows[row]; ++i) {
      float z = (i - (rows[row] - 1) * 0.5f) * 0.42f, y = 0.2f + row * 0.36f;
      b.Color(pal::kBark).CylinderX({0, y, z}, 0.2f, 2.2f, 7);
      b.Color(pal::kHay).CylinderX({1.11f, y, z}, 0.16f, 0.02f, 7);
    }
  return b.Build("log_pile");
}

MeshPtr Fence() {
  MeshBuilder b;
  b.Color(pal::kWood);
  b.StandingBox({-1.0f, 0, 0}, {0.14f, 1.1f, 0.14f});
  b.StandingBox({1.0f, 0, 0}, {0.14f, 1.1f, 0.14f});
  b.Color(pal::kTrim);
  b.Box({0, 0.45f, 0.0f}, {2.1f, 0.12f, 0.06f});
  b.Box({0, 0.85f, 0.0f}, {2.1f, 0.12f, 0.06f});
  return b.Build("fence");
}

MeshPtr Hedge() {
  // A 10 m run of clipped hedge along x, rounded on top by a row of low domes.
  MeshBuilder b;
  b.Color(pal::kGrassDark).StandingBox({0, 0, 0}, {10.0f, 0.9f, 1.0f});
  b.Color(pal::kLeaf);
  for (int i = 0; i < 5; ++i) b.At({-4.0f + i * 2.0f, 0.9f, 0.0f}, 0.0f, {2.1f, 0.5f, 1.0f}).Sphere({0, 0, 0}, 0.5f, 0);
  return b.Build("hedge");
}

MeshPtr HedgeFar() {
  // The same run seen from afar: the green body and a lighter crown, without its domes.
  MeshBuilder b;
  b.Color(pal::kGrassDark).StandingBox({0, 0, 0}, {10.0f, 0.9f, 1.0f});
  b.Color(pal::kLeaf).StandingBox({0, 0.9f, 0}, {10.0f, 0.2f, 0.95f});
  return b.Build("hedge_far");
}

MeshPtr HayField() {
  MeshBuilder b;
  b.Color(pal::kDirt).StandingBox({0, 0, 0}, {4.0f, 0.1f, 4.0f});
  // Rows of ridged stalks.
  for (int row = 0; row < 5; ++row) {
    float z = -1.6f + row * 0.8f;
    b.Color(row % 2 ? pal::kHay : pal::Hex(0xe8bf45)).At({0, 0.1f, z}, 90.0f).Roof({0, 0, 0}, 0.5f, 3.8f, 0.45f, 0.0f);
  }
  return b.Build("hay_field");
}

MeshPtr HayCrop() {
  MeshBuilder b;
  // A patch of standing stalks with heads.
  for (int i = 0; i < 9; ++i) {
    float x = (i % 3 - 1) * 0.45f, z = (i / 3 - 1) * 0.45f, h = 0.8f + 0.1f * ((i * 7) % 3);
    b.Color(pal::Hex(0xd9b24a)).Cylinder({x, 0, z}, 0.07f, 0.03f, h, 4, false);
    b.Color(pal::kHay).Cylinder({x, h - 0.1f, z}, 0.09f, 0.0f, 0.35f, 4);
  }
  return b.Build("hay_crop");
}

MeshPtr HayBale() {
  MeshBuilder b;
  b.Color(pal::kHay).CylinderX({0, 0.55f, 0}, 0.55f, 1.2f, 10);
  b.Color(pal::Hex(0xd9a441));
  b.CylinderX({-0.3f, 0.55f, 0}, 0.57f, 0.06f, 10);
  b.CylinderX({0.3f, 0.55f, 0}, 0.57f, 0.06f, 10);
  return b.Build("hay_bale");
}

// --- vehicles (wheels are separate objects so they can turn) ------------------------------------

MeshPtr Wheel() {
  MeshBuilder b;
  b.Color(pal::kTyre).CylinderX({0, 0, 0}, 0.45f, 0.32f, 10);
  b.Color(pal::kStone).CylinderX({0, 0, 0}, 0.22f, 0.36f, 6);
  return b.Build("wheel");
}

MeshPtr BigWheel() {
  MeshBuilder b;
  b.Color(pal::kTyre).CylinderX({0, 0, 0}, 0.8f, 0.5f, 12);
  b.Color(pal::kCombineYellow).CylinderX({0, 0, 0}, 0.42f, 0.54f, 8);
  return b.Build("wheel_big");
}

void Cab(MeshBuilder& b, const vec4& color, float z) {
  b.Color(color).StandingBox({0, 0.6f, z}, {2.1f, 1.9f, 1.8f});
  b.Color(pal::kWindow).Box({0, 1.95f, z + 0.91f}, {1.8f, 0.8f, 0.04f});
  b.Color(pal::kWindow).Box({1.06f, 1.95f, z}, {0.04f, 0.7f, 1.2f});
  b.Color(pal::kWindow).Box({-1.06f, 1.95f, z}, {0.04f, 0.7f, 1.2f});
  b.Color(pal::kMetal).Box({0, 0.75f, z + 0.93f}, {2.0f, 0.3f, 0.1f});
  b.Color(pal::kLampGlow).Box({0.75f, 1.05f, z + 0.92f}, {0.3f, 0.2f, 0.06f});
  b.Color(pal::kLampGlow).Box({-0.75f, 1.05f, z + 0.92f}, {0.3f, 0.2f, 0.06f});
}

MeshPtr Truck(const std::string& name, const vec4& cab, int bed) {
  MeshBuilder b;
  b.Color(pal::kMetal).StandingBox({0, 0.35f, 0}, {1.9f, 0.3f, 6.2f});
  Cab(b, cab, 2.1f);
  if (bed == 0) {  // log bed: a flatbed with stakes
    b.Color(pal::kWood).StandingBox({0, 0.65f, -0.9f}, {2.2f, 0.15f, 4.0f});
    b.Color(pal::kMetal);
    for (int i = 0; i < 3; ++i)
      for (float x : {-1.0f, 1.0f}) b.StandingBox({x, 0.8f, -2.5f + i * 1.6f}, {0.1f, 1.0f, 0.1f});
  } else if (bed == 1) {  // kite van: a tall painted box
    b.Color(pal::kTrim).StandingBox({0, 0.65f, -0.9f}, {2.3f, 2.3f, 4.1f});
    b.Color(pal::Hex(0xff4f9a)).Box({1.16f, 1.8f, -0.9f}, {0.04f, 1.0f, 1.0f});
    b.Color(pal::Hex(0xff4f9a)).Box({-1.16f, 1.8f, -0.9f}, {0.04f, 1.0f, 1.0f});
  } else {  // hay bed: open sides
    b.Color(pal::kWood).StandingBox({0, 0.65f, -0.9f}, {2.2f, 0.15f, 4.0f});
    b.Color(pal::kWood);
    b.StandingBox({1.05f, 0.8f, -0.9f}, {0.1f, 0.6f, 4.0f});
    b.StandingBox({-1.05f, 0.8f, -0.9f}, {0.1f, 0.6f, 4.0f});
    b.StandingBox({0, 0.8f, -2.85f}, {2.2f, 0.6f, 0.1f});
  }
  return b.Build(name);
}

MeshPtr Tractor() {
  MeshBuilder b;
  b.Color(pal::kTractorGreen).StandingBox({0, 0.6f, 0.7f}, {1.1f, 0.9f, 2.2f});
  b.Color(pal::kTractorGreen).StandingBox({0, 0.5f, -0.6f}, {1.4f, 0.6f, 1.2f});
  b.Color(pal::kMetal).Cylinder({0.35f, 1.5f, 1.3f}, 0.08f, 0.08f, 0.8f, 6);
  // Cab frame and roof.
  b.Color(pal::kTyre);
  for (float x : {-0.6f, 0.6f})
    for (float z : {-1.1f, -0.1f}) b.StandingBox({x, 1.1f, z}, {0.08f, 1.3f, 0.08f});
  b.Color(pal::kTrim).StandingBox({0, 2.4f, -0.6f}, {1.4f, 0.12f, 1.3f});
  b.Color(pal::kTyre).StandingBox({0, 1.1f, -0.6f}, {0.5f, 0.45f, 0.5f});
  return b.Build("tractor");
}

MeshPtr Combine() {
  MeshBuilder b;
  b.Color(pal::kCombineYellow).StandingBox({0, 0.8f, -0.5f}, {2.6f, 2.2f, 4.6f});
  b.Color(pal::kCombineYellow).StandingBox({0, 3.0f, 0.8f}, {1.8f, 0.1f, 1.6f});
  b.Color(pal::kWindow).StandingBox({0, 3.0f - 1.0f, 0.8f}, {1.6f, 1.0f, 1.4f});
  b.Color(pal::kMetal).Beam({1.1f, 2.6f, -1.8f}, {2.6f, 3.4f, 0.4f}, 0.25f);  // unloading pipe
  b.Color(pal::kMetal).StandingBox({0, 0.35f, 2.6f}, {4.4f, 0.5f, 0.9f});      // header trough
  return b.Build("combine");
}

MeshPtr CombineReel() {
  MeshBuilder b;
  b.Color(pal::kRoofRed);
  b.CylinderX({0, 0, 0}, 0.12f, 4.2f, 6);
  for (int i = 0; i < 5; ++i) {
    float a = 6.2831853f * i / 5.0f;
    vec3 spoke(0, std::cos(a) * 0.45f, std::sin(a) * 0.45f);
    b.Beam(vec3(-2.0f, 0, 0) + spoke, vec3(2.0f, 0, 0) + spoke, 0.07f);
  }
  return b.Build("combine_reel");
}

// --- props --------------------------------------------------------------------------------------

MeshPtr StreetLamp() {
  MeshBuilder b;
  b.Color(pal::kMetal).Cylinder({0, 0, 0}, 0.14f, 0.08f, 3.6f, 6);
  b.Color(pal::kMetal).Beam({0, 3.55f, 0}, {0, 3.55f, 0.6f}, 0.08f);
  b.Color(pal::kLampGlow).Box({0, 3.4f, 0.6f}, {0.32f, 0.25f, 0.32f});
  b.Color(pal::kMetal).Cylinder({0, 3.52f, 0.6f}, 0.28f, 0.0f, 0.22f, 6);
  return b.Build("street_lamp");
}

MeshPtr CoinPickup() {
  MeshBuilder b;
  b.Color(pal::kCoin).At({0, 0, 0}).CylinderX({0, 0, 0}, 0.35f, 0.08f, 12);
  b.Color(pal::Hex(0xc98a16)).CylinderX({0, 0, 0}, 0.22f, 0.1f, 12);
  return b.Build("coin_pickup");
}

MeshPtr MoneyBag() {
  MeshBuilder b;
  b.Color(pal::Hex(0xc9a46a)).Sphere({0, 0.42f, 0}, 0.42f, 1);
  b.Color(pal::Hex(0xa8844c)).Cylinder({0, 0.75f, 0}, 0.12f, 0.2f, 0.2f, 6);
  b.Color(pal::kCoin).Box({0, 0.45f, 0.41f}, {0.22f, 0.22f, 0.05f});
  return b.Build("money_bag");
}

MeshPtr TipBox() {
  MeshBuilder b;
  b.Color(pal::kWood).StandingBox({0, 0, 0}, {0.7f, 0.55f, 0.5f});
  b.Color(pal::kTyre).Box({0, 0.56f, 0}, {0.4f, 0.03f, 0.08f});
  b.Color(pal::kCoin).Box({0, 0.3f, 0.26f}, {0.3f, 0.2f, 0.03f});
  return b.Build("tip_box");
}

MeshPtr GiftBox() {
  MeshBuilder b;
  b.Color(pal::kRoofRed).StandingBox({0, 0, 0}, {0.8f, 0.7f, 0.8f});
  b.Color(pal::Hex(0xe95a48)).StandingBox({0, 0.7f, 0}, {0.9f, 0.16f, 0.9f});
  b.Color(pal::kHay);
  b.StandingBox({0, 0, 0}, {0.16f, 0.88f, 0.82f});
  b.StandingBox({0, 0, 0}, {0.82f, 0.88f, 0.16f});
  b.Sphere({-0.13f, 0.98f, 0}, 0.13f, 0);
  b.Sphere({0.13f, 0.98f, 0}, 0.13f, 0);
  return b.Build("gift_box");
}

MeshPtr Arrow() {
  MeshBuilder b;
  // Points down (-y) at what it marks, with its tip at the origin.
  b.Color(pal::kUiAccent).Cylinder({0, 0.5f, 0}, 0.14f, 0.14f, 0.8f, 8);
  b.At({0, 0.5f, 0}, 0.0f, {1, -1, 1}).Cylinder({0, 0, 0}, 0.38f, 0.0f, 0.5f, 8);
  return b.Build("arrow");
}

MeshPtr Ring() {
  MeshBuilder b;
  // A flat ring on the ground (buy zones), inner radius 0.8, outer 1.
  const int segments = 32;
  for (int i = 0; i < segments; ++i) {
    float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
    vec3 d0(std::cos(a0), 0, -std::sin(a0)), d1(std::cos(a1), 0, -std::sin(a1));
    b.Quad(d0 * 0.8f + vec3(0, 0.02f, 0), d0 + vec3(0, 0.02f, 0), d1 + vec3(0, 0.02f, 0), d1 * 0.8f + vec3(0, 0.02f, 0));
  }
  return b.Build("ring");
}

MeshPtr SignPost() {
  MeshBuilder b;
  b.Color(pal::kWood);
  b.StandingBox({-0.9f, 0, 0}, {0.12f, 2.6f, 0.12f});
  b.StandingBox({0.9f, 0, 0}, {0.12f, 2.6f, 0.12f});
  b.Color(pal::kTrim).Box({0, 1.9f, 0.0f}, {2.1f, 1.25f, 0.1f});
  return b.Build("sign_post");
}

// A square of lawn `size` metres across in `cells` x `cells` cells, so that fog and lamps worked
// out at its vertices reach the ground between them. One colour: cells of two shades show as a
// seam across the lawn once it is scaled up.
MeshPtr Lawn(const std::string& name, float size, int cells) {
  MeshBuilder b;
  b.Color(pal::kGrass);
  const float cell = size / static_cast<float>(cells), start = -size * 0.5f;
  for (int x = 0; x < cells; ++x)
    for (int z = 0; z < cells; ++z) {
      float x0 = start + x * cell, x1 = x0 + cell, z0 = start + z * cell, z1 = z0 + cell;
      b.Quad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0});
    }
  return b.Build(name);
}

MeshPtr Road() {
  MeshBuilder b;
  b.Color(pal::kRoad).Quad({-2, 0.01f, 5}, {2, 0.01f, 5}, {2, 0.01f, -5}, {-2, 0.01f, -5});
  b.Color(pal::kTrim);
  for (int i = 0; i < 3; ++i) {
    float z = -3.5f + i * 3.5f;
    b.Quad({-0.08f, 0.02f, z + 0.8f}, {0.08f, 0.02f, z + 0.8f}, {0.08f, 0.02f, z - 0.8f}, {-0.08f, 0.02f, z - 0.8f});
  }
  return b.Build("road");
}

}  // namespace

std::vector<FarDetailOf> FarDetails() {
  // Past 65 m a house or tree is a few dozen pixels high: its far form shows the same outline (the
  // menu's village stands nearer, so it keeps every window). A hedge's domes are a pixel or two high past
  // 60 m. People past 30 m are a few dozen pixels tall (characters::FarDetails).
  // Small props are not drawn at all past the distance where they shrink to a few pixels.
  constexpr float kFar = 65.0f;
  return {{"house", "house_far", kFar},           {"house_blue", "house_blue_far", kFar},
          {"house_tall", "house_tall_far", kFar}, {"barn", "barn_far", kFar},
          {"tree_round", "tree_round_far", kFar}, {"tree_pine", "tree_pine_far", kFar},
          {"tree_birch", "tree_birch_far", kFar}, {"tree_fruit", "tree_fruit_far", kFar},
          {"fence", "", 120.0f},                  {"bush", "", 100.0f},
          {"hedge", "hedge_far", 60.0f},
          {"street_lamp", "", 120.0f},            {"sign_post", "", 120.0f},
          {"tree_stump", "", 70.0f},              {"log", "", 80.0f},
          {"log_pile", "", 100.0f},               {"hay_bale", "", 100.0f}};
}

std::vector<std::pair<std::string, MeshPtr>> BuildAll() {
  std::vector<std::pair<std::string, MeshPtr>> out;
  auto add = [&](MeshPtr mesh) { out.emplace_back(mesh->name, mesh); };
  {
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1});
    add(b.Build("box"));
  }
  {
    MeshBuilder b;
    b.Cylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.0f, 12);
    add(b.Build("cylinder"));
  }
  {
    MeshBuilder b;
    b.Cylinder({0, -0.5f, 0}, 0.5f, 0.0f, 1.0f, 12);
    add(b.Build("cone"));
  }
  {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, 0.5f, 2);
    add(b.Build("sphere"));
  }
  {
    MeshBuilder b;
    b.Capsule({0, 0, 0}, 0.5f, 2.0f, 10);
    add(b.Build("capsule"));
  }
  add(Quad());
  add(Plane());
  add(KiteFace());
  add(KiteSpars());
  add(KiteTail());
  add(Winder());
  add(House("house", pal::kWallCream, pal::kRoofRed, 1));
  add(House("house_blue", pal::kWallBlue, pal::kRoofBlue, 1));
  add(House("house_tall", pal::kWallPeach, pal::kRoofBrown, 2));
  add(House("house_far", pal::kWallCream, pal::kRoofRed, 1, true));
  add(House("house_blue_far", pal::kWallBlue, pal::kRoofBlue, 1, true));
  add(House("house_tall_far", pal::kWallPeach, pal::kRoofBrown, 2, true));
  add(Barn());
  add(Barn(true));
  add(Factory("factory", pal::kFactoryBrick, pal::kUiAccent));
  add(Factory("kite_factory", pal::kWallPeach, pal::Hex(0xff4f9a)));
  add(Factory("hay_factory", pal::kWallCream, pal::kCombineYellow));
  add(TreeRound());
  add(TreePine());
  add(TreeBirch());
  add(TreeFruit());
  for (auto tree : {TreeRound, TreePine, TreeBirch, TreeFruit}) add(tree(true));
  add(Bush());
  add(Stump());
  add(Log());
  add(LogPile());
  add(Fence());
  add(Hedge());
  add(HedgeFar());
  add(HayField());
  add(HayCrop());
  add(HayBale());
  add(Wheel());
  add(BigWheel());
  add(Truck("truck_logs", pal::kTruckRed, 0));
  add(Truck("truck_kites", pal::kTruckBlue, 1));
  add(Truck("truck_hay", pal::kTractorGreen, 2));
  add(Tractor());
  add(Combine());
  add(CombineReel());
  add(StreetLamp());
  add(CoinPickup());
  add(MoneyBag());
  add(TipBox());
  add(GiftBox());
  add(Arrow());
  add(Ring());
  add(SignPost());
  add(Lawn("ground", 100.0f, 10));  // 10 m cells
  // The play field's lawn: 20 m tiles of 10 m cells near the field (only the tiles in view are
  // drawn, only those under a moving shadow look it up), 100 m tiles of 25 m cells beyond, where
  // the fog changes slowly.
  add(Lawn("ground_tile", 20.0f, 2));
  add(Lawn("ground_far", 100.0f, 4));
  {
    MeshBuilder b;  // a hill on the horizon: a coarse dome, tinted by its material
    b.Sphere({0, 0, 0}, 0.5f, 1);
    add(b.Build("hill"));
  }
  add(Road());
  return out;
}

}  // namespace kf::models
