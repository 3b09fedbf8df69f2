/*
 * Collects triangles into one growing mesh and copies it out as a finished one. The shape methods
 * work in local coordinates and break down into Triangle, which applies the current transform and
 * passes the corners to Emit, where the face normal is computed and the vertices are stored.
 * Transform and colour are state that stays in force until changed, so they must be set before the
 * shape they are meant for. Build may be called at any point and leaves the builder as it was.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace kf {
namespace {
constexpr float kTau = 6.28318530718f;
}

// Replaces the current transform instead of adding to it. A point is scaled first, then turned,
// then moved: (1, 0, 0) with scale 2, yaw 90 and position (5, 0, 0) ends at (5, 0, -2).
MeshBuilder& MeshBuilder::At(const glm::vec3& position, float yawDegrees, const glm::vec3& scale) {
  transform_ = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees),
                                      glm::vec3(0, 1, 0)),
                          scale);
  return *this;
}

// Takes corners that are already transformed, so the normal is right even under uneven scaling.
void MeshBuilder::Emit(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub,
                       glm::vec2 uc) {
  glm::vec3 n = glm::cross(b - a, c - a);
  // The cross product's length is twice the triangle's area; dividing by it below gives the unit
  // normal.
  float area2 = glm::length(n);
  // Faces smaller than this would get a meaningless normal; they are invisible anyway.
  if (area2 < 1e-9f) return;
  n /= area2;
  // Read before the vertices are added: with 6 stored, this triangle gets indices 6, 7 and 8. The
  // four vertex arrays must always grow together.
  uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
  const glm::vec3 p[3] = {a, b, c};
  const glm::vec2 uv[3] = {ua, ub, uc};
  for (int i = 0; i < 3; ++i) {
    mesh_.positions.push_back(p[i]);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(color_);
    mesh_.uvs.push_back(uv[i]);
    mesh_.indices.push_back(first + static_cast<uint32_t>(i));
  }
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub,
                           glm::vec2 uc) {
  auto world = [&](const glm::vec3& p) { return glm::vec3(transform_ * glm::vec4(p, 1.0f)); };
  glm::vec3 wa = world(a), wb = world(b), wc = world(c);
  // A mirroring transform flips the winding; flip it back so faces keep pointing out.
  if (glm::determinant(glm::mat3(transform_)) < 0)
    Emit(wa, wc, wb, ua, uc, ub);
  else
    Emit(wa, wb, wc, ua, ub, uc);
}

// Compares the face normal with the direction from `inside` to the triangle's centre and swaps two
// corners if they disagree. This happens before the transform; Triangle deals with mirroring
// afterwards.
void MeshBuilder::OutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  const glm::vec3& inside) {
  if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0)
    Triangle(a, c, b);
  else
    Triangle(a, b, c);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       bool doubleSided) {
  // On screen +x lies to the right of a camera looking along +z, so a face wound counter-clockwise
  // about its outward normal runs right to left along its bottom edge.
  const glm::vec2 ua{1, 1}, ub{0, 1}, uc{0, 0}, ud{1, 0};
  // Both halves share the diagonal a-c and get their own normals, so four corners that are not in
  // one plane show a crease.
  Triangle(a, b, c, ua, ub, uc);
  Triangle(a, c, d, ua, uc, ud);
  if (!doubleSided) return;
  // The back shows the picture mirrored, as a kite's cloth does.
  Triangle(a, c, b, ua, uc, ub);
  Triangle(a, d, c, ua, ud, uc);
}

// Sizes must not be negative, or the faces turn inward. With one size at zero the side faces have
// no area and are dropped, leaving two faces back to back.
void MeshBuilder::Box(const glm::vec3& c, const glm::vec3& size) {
  glm::vec3 h = size * 0.5f;
  glm::vec3 v[8];
  // The bits of i choose the side: 1 for +x, 2 for +y, 4 for +z. So v[5] is the corner at +x, -y,
  // +z.
  for (int i = 0; i < 8; ++i)
    v[i] = c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  Quad(v[0], v[4], v[6], v[2]);  // -x
  Quad(v[5], v[1], v[3], v[7]);  // +x
  Quad(v[0], v[1], v[5], v[4]);  // -y
  Quad(v[6], v[7], v[3], v[2]);  // +y
  Quad(v[1], v[0], v[2], v[3]);  // -z
  Quad(v[4], v[5], v[7], v[6]);  // +z
}

void MeshBuilder::StandingBox(const glm::vec3& base, const glm::vec3& size) {
  Box(base + glm::vec3(0, size.y * 0.5f, 0), size);
}

// Builds axes with z along the beam, then adds a box in that frame. Ends that coincide give no
// direction, so nothing is added.
void MeshBuilder::Beam(const glm::vec3& a, const glm::vec3& b, float thickness) {
  glm::vec3 axis = b - a;
  float length = glm::length(axis);
  if (length < 1e-6f) return;
  glm::vec3 z = axis / length;
  // A hint parallel to the beam would make the cross product zero and the axes NaN, so beams
  // within about 26 degrees of vertical use x instead.
  glm::vec3 hint = std::abs(z.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  glm::vec3 x = glm::normalize(glm::cross(hint, z));
  glm::vec3 y = glm::cross(z, x);
  glm::mat4 basis(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4((a + b) * 0.5f, 1));
  glm::mat4 saved = transform_;
  // The beam's frame goes inside the caller's transform, which is put back afterwards.
  transform_ = saved * basis;
  Box(glm::vec3(0.0f), glm::vec3(thickness, thickness, length));
  transform_ = saved;
}

// Needs at least 3 segments to enclose a volume. Eight segments with caps and two non-zero radii
// give 32 triangles, 16 for the side and 16 for the ends.
void MeshBuilder::Cylinder(const glm::vec3& base, float r0, float r1, float height, int segments, bool caps) {
  glm::vec3 top = base + glm::vec3(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
    // The minus on z makes the side quads wind outward; without it they would face the axis.
    glm::vec3 d0(std::cos(a0), 0, -std::sin(a0)), d1(std::cos(a1), 0, -std::sin(a1));
    glm::vec3 b0 = base + d0 * r0, b1 = base + d1 * r0, t0 = top + d0 * r1, t1 = top + d1 * r1;
    // At a cone's tip t0 and t1 coincide, so one triangle is enough and no top cap is needed.
    if (r1 > 0) {
      Quad(b0, b1, t1, t0);
    } else {
      Triangle(b0, b1, top);
    }
    if (caps) {
      Triangle(base, b1, b0);
      if (r1 > 0) Triangle(top, t0, t1);
    }
  }
}

void MeshBuilder::CylinderX(const glm::vec3& center, float radius, float length, int segments) {
  glm::mat4 saved = transform_;
  // Applied from right to left: the turn by -90 degrees about z lays +y onto +x, then the result
  // moves to the centre. Starting at -length / 2 below keeps it centred.
  transform_ = saved * glm::translate(glm::mat4(1.0f), center) *
               glm::rotate(glm::mat4(1.0f), -kTau / 4.0f, glm::vec3(0, 0, 1));
  Cylinder(glm::vec3(0, -length * 0.5f, 0), radius, radius, length, segments);
  transform_ = saved;
}

// Starts from 20 faces and splits each into four per pass: 20, 80, 320. Facets stay flat, as Emit
// gives each its own normal.
void MeshBuilder::Sphere(const glm::vec3& center, float radius, int subdivisions) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = glm::normalize(p);
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9},
                                           {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<int, int>, int> mids;
    auto mid = [&](int a, int b) {
      // Sorting the pair lets both faces along an edge find the same midpoint, so it is added
      // once.
      auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      // Normalizing lifts the midpoint onto the unit sphere; otherwise the splits would stay in
      // the old flat faces.
      v.push_back(glm::normalize(v[a] + v[b]));
      return mids[key] = static_cast<int>(v.size()) - 1;
    };
    std::vector<std::array<int, 3>> next;
    for (auto& f : faces) {
      int a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    faces.swap(next);
  }
  for (auto& f : faces)
    OutwardTriangle(center + v[f[0]] * radius, center + v[f[1]] * radius, center + v[f[2]] * radius, center);
}

// The straight part is what the two caps leave over: radius 0.06 and height 0.52 give 0.4. A
// height below two radii gives a plain sphere, taller than asked.
void MeshBuilder::Capsule(const glm::vec3& center, float radius, float height, int segments) {
  float body = std::max(height - 2.0f * radius, 0.0f);
  int rings = 3;
  auto point = [&](int ring, int seg) {
    // Rings 0..rings are the bottom cap (pole to equator), rings+1..2*rings+1 the top cap.
    bool upper = ring > rings;
    int r = upper ? ring - 1 : ring;
    // Runs from -90 degrees at the bottom pole to +90 at the top. Rings 3 and 4 both come out at
    // 0, the two equators, and the band between them is the straight side.
    float phi = -kTau / 4.0f + (kTau / 4.0f) * r / rings;
    float y = std::sin(phi) * radius + (upper ? body * 0.5f : -body * 0.5f);
    float rr = std::cos(phi) * radius;
    float a = kTau * seg / segments;
    return center + glm::vec3(std::cos(a) * rr, y, -std::sin(a) * rr);
  };
  for (int ring = 0; ring <= 2 * rings; ++ring)
    for (int s = 0; s < segments; ++s) {
      glm::vec3 a = point(ring, s), b = point(ring, s + 1), c = point(ring + 1, s + 1), d = point(ring + 1, s);
      glm::vec3 mid = (a + b + c + d) * 0.25f;
      glm::vec3 axis = center + glm::vec3(0, std::clamp(mid.y - center.y, -body * 0.5f, body * 0.5f), 0);
      // At either pole two corners of the quad meet, so only one of its triangles is added there.
      if (ring != 2 * rings) OutwardTriangle(a, c, d, axis);
      if (ring != 0) OutwardTriangle(a, b, c, axis);
    }
}

// The overhang widens all four sides at base height, so a larger one also flattens the slopes.
// Width 0.9 with overhang 0.08 reaches 0.53 to either side.
void MeshBuilder::Roof(const glm::vec3& base, float width, float depth, float height, float overhang) {
  float hw = width * 0.5f + overhang, hd = depth * 0.5f + overhang;
  glm::vec3 l0 = base + glm::vec3(-hw, 0, -hd), l1 = base + glm::vec3(-hw, 0, hd);
  glm::vec3 r0 = base + glm::vec3(hw, 0, -hd), r1 = base + glm::vec3(hw, 0, hd);
  glm::vec3 t0 = base + glm::vec3(-hw, height, 0), t1 = base + glm::vec3(hw, height, 0);
  Quad(l1, r1, t1, t0);  // front slope (+z)
  Quad(r0, l0, t0, t1);  // back slope (-z)
  Triangle(l0, l1, t0);  // gable -x
  Triangle(r1, r0, t1);  // gable +x
  Quad(l0, r0, r1, l1);  // underside
}

// Closes the range of indices added since the previous call, so it belongs between the shapes of
// two materials. After one box it records start 0, count 36; a second box then becomes 36, 36 in
// Build.
void MeshBuilder::NextSubmesh() {
  int total = static_cast<int>(mesh_.indices.size());
  int covered = mesh_.submeshes.empty() ? 0 : mesh_.submeshes.back().firstIndex + mesh_.submeshes.back().indexCount;
  mesh_.submeshes.push_back({covered, total - covered});
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->positions = mesh_.positions;
  mesh->normals = mesh_.normals;
  mesh->colors = mesh_.colors;
  mesh->uvs = mesh_.uvs;
  mesh->indices = mesh_.indices;
  if (!mesh_.submeshes.empty()) {
    // Close the last submesh over whatever was added after the last NextSubmesh.
    mesh->submeshes = mesh_.submeshes;
    const Submesh& last = mesh->submeshes.back();
    // Computed before the push, which can move the vector's storage and leave `last` dangling.
    int covered = last.firstIndex + last.indexCount;
    mesh->submeshes.push_back({covered, static_cast<int>(mesh->indices.size()) - covered});
  }
  // Comes last, once every array is filled, so that the bounds cover the whole mesh.
  mesh->Changed();
  return mesh;
}

}  // namespace kf
