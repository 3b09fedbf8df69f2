// The procedural art kit: every mesh is well formed, every template builds, the pictures differ.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/ArtKit.h"
#include "engine/scene/Engine.h"
#include "engine/graphics/Graphics.h"
#include "render/MeshBuilder.h"
#include "render/Textures.h"

namespace kf {
namespace {

// Checks a mesh the way the renderer relies on it; returns the first fault found, or "".
std::string MeshFault(const Mesh& m) {
  // The position count is the yardstick for the other arrays. The loops further down index without
  // bounds checks of their own, so emptiness, array sizes, the multiple of three and the index
  // range have to be settled first, in this order.
  size_t n = m.positions.size();
  if (n == 0 || m.indices.empty()) return "empty";
  if (m.normals.size() != n || m.colors.size() != n || m.uvs.size() != n) return "attribute arrays differ in size";
  if (m.indices.size() % 3 != 0) return "index count not a multiple of 3";
  for (uint32_t i : m.indices)
    if (i >= n) return "index out of range";
  for (const glm::vec3& normal : m.normals)
    if (std::abs(glm::length(normal) - 1.0f) > 1e-3f) return "normal not unit length";
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    glm::vec3 cross = glm::cross(b - a, c - a);
    // This has to come before the normalize below: a zero cross product would turn into NaN, every
    // comparison with NaN is false, and the triangle would pass. The 0.99 allows about 8 degrees
    // between the stored normal and the face.
    if (glm::length(cross) < 1e-9f) return "degenerate triangle";
    // Flat shading: the stored normal is the face's, on the side the winding says.
    if (glm::dot(glm::normalize(cross), m.normals[m.indices[t]]) < 0.99f) return "normal disagrees with winding";
  }
  // The running end of the submeshes seen so far. With {first 0, count 36} and {first 36, count
  // 12} it goes 0, 36, 48, and 48 must be the index count. A gap or an overlap shows as a
  // firstIndex that differs from it. A mesh without submeshes passes.
  int covered = 0;
  for (const Submesh& s : m.submeshes) {
    if (s.firstIndex != covered || s.indexCount < 0) return "submeshes do not tile the indices";
    covered += s.indexCount;
  }
  if (!m.submeshes.empty() && covered != static_cast<int>(m.indices.size())) return "submeshes do not cover the indices";
  return "";
}

TEST(ArtKitMeshes, EveryMeshIsWellFormed) {
  ArtKit& kit = ArtKit::Get();
  // Without a lower bound an empty name list would skip the loop and pass.
  ASSERT_GE(kit.meshNames().size(), 40u);
  for (const std::string& name : kit.meshNames()) {
    MeshPtr mesh = kit.FindMesh(name);
    ASSERT_TRUE(mesh) << name;
    EXPECT_EQ(MeshFault(*mesh), "") << name;
    EXPECT_GT(glm::length(mesh->boundsMax - mesh->boundsMin), 0.0f) << name;
  }
}

TEST(ArtKitMeshes, ClosedPrimitivesFaceOutward) {
  // Back faces are culled: a primitive wound inside out would vanish on screen.
  ArtKit& kit = ArtKit::Get();
  // The test holds only for convex shapes with the origin strictly inside: there, each face's
  // normal points away from the origin, so its dot product with the centroid is positive. A shape
  // standing on y = 0 would give 0 for its bottom and fail.
  for (const char* name : {"box", "cylinder", "cone", "sphere", "capsule"}) {
    const Mesh& m = *kit.FindMesh(name);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      glm::vec3 centroid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
      ASSERT_GT(glm::dot(m.normals[m.indices[t]], centroid), 0.0f) << name << " triangle " << t / 3;
    }
  }
}

TEST(ArtKitMeshes, MirroringTransformKeepsFacesOutward) {
  MeshBuilder b;
  // A scale of -1 on one axis reverses the winding of every triangle unless the builder swaps it
  // back. MeshFault shows only that normals and winding agree, and both could point inward, so the
  // loop below also compares the normals with the direction from the centre.
  b.At(glm::vec3(0.0f), 0.0f, {1.0f, -1.0f, 1.0f}).Box(glm::vec3(0.0f), glm::vec3(1.0f));
  MeshPtr m = b.Build("mirrored");
  EXPECT_EQ(MeshFault(*m), "");
  for (size_t t = 0; t < m->indices.size(); t += 3)
    EXPECT_GT(glm::dot(m->normals[m->indices[t]], m->positions[m->indices[t]]), 0.0f);
}

TEST(ArtKitMeshes, WinderHasAThreadSlot) {
  const Mesh& winder = *ArtKit::Get().FindMesh("winder");
  ASSERT_EQ(winder.submeshes.size(), 2u);
  // MeshFault accepts a submesh with no indices, so the second one is checked for content here.
  EXPECT_GT(winder.submeshes[1].indexCount, 0);
}

TEST(ArtKitMeshes, TheLawnIsOneShadeSoNoSeamCrossesIt) {
  const Mesh& ground = *ArtKit::Get().FindMesh("ground");
  ASSERT_FALSE(ground.colors.empty());
  for (const glm::vec4& c : ground.colors) ASSERT_EQ(c, ground.colors.front());
}

// Pictures are painted only when something asks for them (a renderer does).
TexturePtr Painted(const std::string& name) {
  // An unknown name comes back as null and is passed on, so callers that can't be sure of a name
  // assert before they dereference.
  TexturePtr texture = ArtKit::Get().FindTexture(name);
  if (texture) ArtKit::Get().Paint(*texture);
  return texture;
}

// The mean absolute difference per byte, 0 to 255, with alpha counted like the colours. Two pixels
// that differ by 40 in one channel give 40 / 8 = 5. The second texture must have at least as many
// bytes as the first.
double MeanDifference(const Texture& a, const Texture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
  return sum / a.pixels.size();
}

TEST(ArtKitTextures, ThirtySixKiteFacesDifferPairwise) {
  std::vector<TexturePtr> kites;
  for (int i = 0; i < ArtKit::kKiteCount; ++i) {
    kites.push_back(Painted("kite" + std::to_string(i)));
    ASSERT_TRUE(kites.back()) << i;
    ASSERT_EQ(kites.back()->pixels.size(), size_t(kites.back()->width) * kites.back()->height * 4);
  }
  // Starting j at i + 1 compares each pair once and no kite with itself. The transparent corners
  // match in both pictures and dilute the mean, so the cloth must differ by clearly more than 4.
  for (int i = 0; i < ArtKit::kKiteCount; ++i)
    for (int j = i + 1; j < ArtKit::kKiteCount; ++j)
      EXPECT_GT(MeanDifference(*kites[i], *kites[j]), 4.0) << "kite" << i << " and kite" << j << " look alike";
}

TEST(ArtKitTextures, KiteFaceIsADiamond) {
  const Texture& kite = *Painted("kite7");
  EXPECT_EQ(kite.Get(0, 0).a, 0.0f);                               // corner: outside the diamond
  EXPECT_EQ(kite.Get(kite.width - 1, kite.height - 1).a, 0.0f);
  EXPECT_EQ(kite.Get(kite.width / 2, kite.height / 2 + 20).a, 1.0f);  // inside: solid cloth
}

TEST(ArtKitTextures, ThreadsAvatarsAndIconsExistAndDiffer) {
  ArtKit& kit = ArtKit::Get();
  // Names and textures share their index, so a failure can name both pictures.
  std::vector<std::string> names;
  for (int i = 0; i < ArtKit::kThreadCount; ++i) names.push_back("thread" + std::to_string(i));
  for (int i = 0; i < ArtKit::kAvatarCount; ++i) names.push_back("avatar" + std::to_string(i));
  for (const char* icon : {"coin", "gem", "spin", "swoop", "let_out", "pull_in", "cut", "gift", "lock", "star", "spool",
                           "wheel_pointer"})
    names.push_back(icon);
  std::vector<TexturePtr> all;
  for (const std::string& name : names) {
    all.push_back(Painted(name));
    ASSERT_TRUE(all.back()) << name;
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_GT(MeanDifference(*all[i], *all[j]), 2.0) << names[i] << " and " << names[j] << " look alike";
  EXPECT_FALSE(kit.FindTexture("no such picture"));
}

TEST(ArtKitTextures, TheWheelsSegmentsRunCounterclockwiseFromTheTopAndTheDogsDiffer) {
  // The menu draws each prize on the segment of its number, k steps counterclockwise of the top.
  const Texture& wheel = *Painted("wheel");
  const auto& colors = textures::WheelSegmentColors();
  for (int k = 0; k < 8; ++k) {
    // Eight segments of 45 degrees, sampled at 0.3 of the picture's size from its centre. With
    // rows counted from the top, k = 0 reads (0.5 w, 0.2 h), straight up, and k = 2 reads (0.2 w,
    // 0.5 h), to the left, which makes the order counterclockwise.
    const float turn = glm::radians(45.0f * static_cast<float>(k));
    const int x = static_cast<int>(wheel.width * (0.5f - 0.3f * std::sin(turn)));
    const int y = static_cast<int>(wheel.height * (0.5f - 0.3f * std::cos(turn)));
    const glm::vec4 seen = wheel.Get(x, y);
    EXPECT_LT(glm::length(glm::vec3(seen) - glm::vec3(colors[static_cast<size_t>(k)])), 0.15f) << "segment " << k;
  }
  std::vector<TexturePtr> dogs;
  for (int i = 0; i < ArtKit::kPetCount; ++i) dogs.push_back(Painted("pet" + std::to_string(i)));
  for (size_t i = 0; i < dogs.size(); ++i)
    for (size_t j = i + 1; j < dogs.size(); ++j) EXPECT_GT(MeanDifference(*dogs[i], *dogs[j]), 4.0) << i << " " << j;
}

TEST(ArtKitTextures, APictureIsPaintedOnceAndOthersAreLeftAlone) {
  ArtKit& kit = ArtKit::Get();
  TexturePtr gem = Painted("gem");
  // Taken after the first painting, so that any repaint that bumps the version shows.
  const uint64_t painted = gem->version();
  const std::vector<uint8_t> pixels = gem->pixels;
  kit.Paint(*gem);  // a second time changes nothing: the renderer asks at every upload
  EXPECT_EQ(gem->version(), painted);
  // A texture made outside the kit: Paint must leave its pixels as they were.
  Texture own("own", 4, 4);
  own.Set(1, 1, glm::vec4(1, 0, 0, 1));
  const std::vector<uint8_t> ownPixels = own.pixels;
  kit.Paint(own);
  EXPECT_EQ(own.pixels, ownPixels);
  // Paints one after another until nothing is left. The gem was painted before and must come
  // through with the same pixels.
  while (kit.PaintNext()) {
  }
  EXPECT_TRUE(kit.allPainted());
  EXPECT_EQ(gem->pixels, pixels);
  for (const std::string& name : kit.textureNames()) {
    const Texture& t = *kit.FindTexture(name);
    // A new texture of the same size stands for the unpainted state, and the equal size keeps the
    // byte comparison in range.
    EXPECT_GT(MeanDifference(t, Texture(name, t.width, t.height)), 1.0) << name << " is still blank";
  }
}

TEST(ArtKitTemplates, EveryTemplateBuildsVisibleObjects) {
  Engine engine;
  World& world = engine.world();
  for (const std::string& name : ArtKit::Get().templateNames()) {
    GameObject* root = world.Instantiate(ArtKit::Get().FindTemplate(name));
    ASSERT_TRUE(root) << name;
    EXPECT_EQ(root->name, name);
    auto renderers = root->GetComponentsInChildren<MeshRenderer>();
    // With no renderers the loop below would check nothing and pass.
    ASSERT_FALSE(renderers.empty()) << name;
    for (MeshRenderer* r : renderers) EXPECT_TRUE(r->mesh) << name << "/" << r->gameObject().name;
  }
}

TEST(ArtKitTemplates, CharactersHaveJointsToAnimate) {
  Engine engine;
  World& world = engine.world();
  GameObject* person = world.Instantiate(ArtKit::Get().FindTemplate("Person"));
  // Each path walks down by child names, so renaming or reparenting one joint breaks the lookups
  // of everything beneath it.
  for (const char* joint : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/LeftArm/LeftHand",
                            "Hips/Torso/RightArm/RightHand", "Hips/LeftLeg/LeftFoot", "Hips/RightLeg/RightFoot"})
    EXPECT_TRUE(person->transform().Find(joint)) << joint;
  // Turning the shoulder swings the hand.
  Transform* arm = person->transform().Find("Hips/Torso/LeftArm");
  Transform* hand = arm->Find("LeftHand");
  glm::vec3 before = hand->position();
  // A hand hanging a distance L below the shoulder ends up level with it, a move of about 1.41 L,
  // so 0.4 asks for an arm of roughly 0.28 or more.
  arm->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  EXPECT_GT(glm::distance(before, hand->position()), 0.4f);

  GameObject* dog = world.Instantiate(ArtKit::Get().FindTemplate("Dog"));
  for (const char* joint : {"Body/Head/LeftEar", "Body/Tail", "Body/FrontLeftLeg", "Body/BackRightLeg"})
    EXPECT_TRUE(dog->transform().Find(joint)) << joint;
  GameObject* woodcutter = world.Instantiate(ArtKit::Get().FindTemplate("Woodcutter"));
  // The axe hangs under the hand, so it follows the arm's swing.
  EXPECT_TRUE(woodcutter->transform().Find("Hips/Torso/RightArm/RightHand/Axe"));
}

TEST(ArtKitTemplates, KiteShowsOneTailAndLampsCarryTheirLightFirst) {
  Engine engine;
  World& world = engine.world();
  GameObject* kite = world.Instantiate(ArtKit::Get().FindTemplate("Kite"));
  int shown = 0;
  for (const char* tail : {"RedTail", "YellowTail", "BlackTail", "BlueTail"}) {
    Transform* t = kite->transform().Find(tail);
    ASSERT_TRUE(t) << tail;
    // Counts each tail's own active flag; both no tail and two tails fail the check below.
    shown += t->gameObject().activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
  // Read through sharedMaterial(), since material() would give the renderer a material of its own.
  EXPECT_TRUE(kite->transform().Find("KiteFace")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture);
  GameObject* lamp = world.Instantiate(ArtKit::Get().FindTemplate("StreetLamp"));
  // The light is looked up by index, so the order of the lamp's children matters.
  EXPECT_TRUE(lamp->transform().GetChild(0)->gameObject().GetComponent<Light>());
}

}  // namespace
}  // namespace kf
