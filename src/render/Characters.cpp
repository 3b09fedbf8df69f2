/*
 * Turns a look's number into colours and assembles people, dogs and birds as trees of objects.
 * Parts models each mesh around the point where it will hang, and BuildMeshes hands the meshes out
 * by name. The Build functions then join them through Part, which asks the art kit for mesh and
 * material, so the kit must hold these meshes before a character is built. Meshes are tied to
 * their users only by name, so a name changed in Parts must change in FarDetails and the Build
 * functions too.
 */
#include "render/Characters.h"

#include "render/ArtKit.h"
#include "render/MeshBuilder.h"
#include "render/Palette.h"

namespace kf {
namespace pal = kf::palette;
using glm::vec3;
using glm::vec4;

// The lists have different lengths, so the same combination of entries comes back only after 24
// numbers. A negative index counts as its positive: -3 gives the same person as 3.
PersonLook PersonLook::Variant(int index) {
  const vec4 skins[4] = {pal::kSkin, pal::Hex(0xe0a878), pal::Hex(0xb87a50), pal::Hex(0x7a4e30)};
  const vec4 shirts[6] = {pal::kShirt, pal::Hex(0xe63946), pal::Hex(0x3bb273), pal::Hex(0xffd23f),
                          pal::Hex(0x8e44ad), pal::Hex(0xff8c1a)};
  const vec4 pants[3] = {pal::kPants, pal::Hex(0x5b4636), pal::Hex(0x2f3b2f)};
  const vec4 hairs[4] = {pal::kHair, pal::Hex(0x1a1a22), pal::Hex(0xd9a441), pal::Hex(0x9c4a24)};
  int i = index < 0 ? -index : index;
  // Hair moves on only every second number. With i % 4 each skin would be tied to one hair colour;
  // this way skin 0 gets hair 0 at i = 0 and hair 2 at i = 4.
  return {skins[i % 4], shirts[i % 6], pants[i % 3], hairs[(i / 2) % 4], pal::kShoe};
}

// Values follow the field order: fur, head, ears, tail, collar, size. Index 5 gives 5 % 4 = 1, the
// black dog with cream head and tail.
DogLook DogLook::Variant(int index) {
  const vec4 red = pal::Hex(0xe63946), blue = pal::Hex(0x2d7dd2), yellow = pal::Hex(0xffd23f), green = pal::Hex(0x3bb273);
  const vec4 black = pal::Hex(0x2e2c34), cream = pal::Hex(0xf3eee4), chocolate = pal::Hex(0x7a4a2a);
  switch ((index < 0 ? -index : index) % 4) {
    case 1: return {black, cream, black, cream, blue, 1.05f};
    case 2: return {chocolate, chocolate, pal::Hex(0x4a2a18), chocolate, yellow, 1.12f};
    case 3: return {cream, cream, pal::Hex(0xa0582a), pal::Hex(0xa0582a), green, 0.85f};
    // Remainder 0 lands here; as the default it also gives every path a return value.
    default: return {pal::kDogFur, pal::kDogFur, pal::kDogDark, pal::kDogDark, red, 1.0f};
  }
}

BirdLook BirdLook::Variant(int index) {
  switch ((index < 0 ? -index : index) % 4) {
    case 1: return {pal::Hex(0x9aa3b0), pal::Hex(0x6e7886)};  // pigeon
    case 2: return {pal::Hex(0x2a2a33), pal::Hex(0x1c1c24)};  // crow
    case 3: return {pal::Hex(0x2c4f8c), pal::Hex(0x1e355e)};  // swallow
    default: return {pal::Hex(0xf7f7f2), pal::Hex(0xb8c0c8)};  // gull
  }
}

namespace characters {
namespace {

// Part meshes are white (tinted by the material), except for fixed details like eyes.
std::vector<std::pair<std::string, MeshPtr>> Parts() {
  std::vector<std::pair<std::string, MeshPtr>> out;
  // Each mesh starts from a fresh builder, because a builder keeps both its shapes and its current
  // colour. Reusing one would carry the previous part into the next.
  auto add = [&](MeshBuilder& b, const std::string& name) { out.emplace_back(name, b.Build(name)); };
  {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.34f, 0.18f, 0.2f});
    add(b, "person_hips");
  }
  {
    MeshBuilder b;
    // The torso starts at y = 0 and grows upward, so turning its object bends the person at the
    // waist.
    b.StandingBox({0, 0, 0}, {0.38f, 0.5f, 0.22f});
    b.StandingBox({0, 0.5f, 0}, {0.1f, 0.06f, 0.1f});  // neck
    add(b, "person_torso");
  }
  for (bool far : {false, true}) {
    // Past 30 m the head and hair take the coarsest sphere and the face goes.
    MeshBuilder head, hair;
    // Subdivision 1 gives 80 triangles and 0 gives 20.
    head.Sphere({0, 0.15f, 0}, 0.15f, far ? 0 : 1);
    if (!far) {
      head.Color(vec4(0.08f, 0.07f, 0.1f, 1));
      // The head's surface is at about z = 0.138 here, so the eye boxes are half sunk and stand
      // out by about 1 cm.
      head.Box({-0.055f, 0.17f, 0.138f}, {0.035f, 0.05f, 0.02f});
      head.Box({0.055f, 0.17f, 0.138f}, {0.035f, 0.05f, 0.02f});
      head.Color(vec4(0.7f, 0.25f, 0.25f, 1)).Box({0, 0.09f, 0.14f}, {0.08f, 0.02f, 0.02f});
    }
    add(head, far ? "person_head_far" : "person_head");
    // Larger than the head but moved up and back: at eye height its front is near z = 0.125,
    // behind the face at 0.138, so it does not cover the eyes.
    hair.Sphere({0, 0.2f, -0.02f}, 0.158f, far ? 0 : 1);
    hair.Box({0, 0.16f, -0.09f}, {0.3f, 0.2f, 0.14f});
    add(hair, far ? "person_hair_far" : "person_hair");
  }
  {
    MeshBuilder b;
    // Reaches from y = 0.02 to -0.5, which puts the shoulder pivot inside the rounded top. The
    // hand hangs just below, at -0.52.
    b.Capsule({0, -0.24f, 0}, 0.06f, 0.52f, 6);
    add(b, "person_arm");
  }
  {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, 0.065f, 0);
    add(b, "person_hand");
  }
  {
    MeshBuilder b;
    b.Capsule({0, -0.4f, 0}, 0.08f, 0.82f, 6);
    add(b, "person_leg");
  }
  {
    MeshBuilder b;
    b.Box({0, 0, 0.04f}, {0.11f, 0.08f, 0.24f});
    add(b, "person_foot");
  }
  // Past 30 m arms and legs are boxes and hands are not drawn.
  {
    MeshBuilder b;
    // Twelve triangles instead of the capsule's 72. It ends at y = -0.54, lower than the near arm,
    // and so fills part of the space of the undrawn hand.
    b.Box({0, -0.24f, 0}, {0.11f, 0.6f, 0.11f});
    add(b, "person_arm_far");
  }
  {
    MeshBuilder b;
    b.Box({0, -0.4f, 0}, {0.15f, 0.9f, 0.15f});
    add(b, "person_leg_far");
  }
  {
    MeshBuilder b;
    // The origin lies on the handle 5 cm from its end, so the axe can be placed in a hand and
    // turned about the grip. Wood and metal are vertex colours, which is why it is drawn with a
    // white material.
    b.Color(pal::kWood).Beam({0, 0, -0.05f}, {0, 0, 0.7f}, 0.04f);
    b.Color(pal::kMetal).Box({0, 0.09f, 0.62f}, {0.03f, 0.2f, 0.16f});
    add(b, "axe");
  }
  {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.3f, 0.3f, 0.62f});
    add(b, "dog_body");
  }
  {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.25f, 0.23f, 0.24f});
    b.Box({0, -0.04f, 0.17f}, {0.14f, 0.12f, 0.14f});
    b.Color(vec4(0.08f, 0.07f, 0.1f, 1));
    b.Box({0, 0.0f, 0.245f}, {0.06f, 0.05f, 0.03f});
    b.Box({-0.07f, 0.05f, 0.122f}, {0.035f, 0.04f, 0.02f});
    b.Box({0.07f, 0.05f, 0.122f}, {0.035f, 0.04f, 0.02f});
    add(b, "dog_head");
  }
  {
    MeshBuilder b;
    // Hangs down from just above its pivot, so a rotation swings the ear from its root.
    b.Box({0, -0.07f, 0}, {0.05f, 0.16f, 0.1f});
    add(b, "dog_ear");
  }
  {
    MeshBuilder b;
    b.Beam({0, 0, 0}, {0, 0.22f, -0.14f}, 0.05f);
    add(b, "dog_tail");
  }
  {
    MeshBuilder b;
    b.Box({0, -0.13f, 0}, {0.08f, 0.26f, 0.08f});
    add(b, "dog_leg");
  }
  {
    MeshBuilder b;
    // 3 cm wider than the body's 0.3, so it shows 1.5 cm on either side.
    b.Box({0, 0, 0}, {0.33f, 0.07f, 0.14f});
    b.Color(palette::kCoin).Box({0, -0.06f, 0.075f}, {0.06f, 0.06f, 0.02f});  // the tag
    add(b, "dog_collar");
  }
  {
    // A kennel: plank walls, a red roof, a dark doorway on its front (+z).
    MeshBuilder b;
    b.Color(pal::kWood).StandingBox({0, 0, 0}, {0.9f, 0.62f, 1.0f});
    b.Color(pal::kRoofRed).Roof({0, 0.62f, 0}, 0.9f, 1.0f, 0.38f, 0.08f);
    // The doorway is a dark slab, not a hole. Its front is at z = 0.505, 5 mm before the wall at
    // 0.5; on the same plane the two would flicker.
    b.Color(vec4(0.16f, 0.11f, 0.09f, 1)).StandingBox({0, 0.04f, 0.49f}, {0.4f, 0.42f, 0.03f});
    b.Color(pal::kTrim).StandingBox({0, 0.5f, 0.505f}, {0.3f, 0.08f, 0.01f});  // the name board
    add(b, "dog_kennel");
  }
  {
    // A bird's body with its head, beak and tail: white to take the bird's colour, the beak and
    // eyes their own.
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.13f, 0.12f, 0.3f});
    b.Box({0, 0.04f, 0.19f}, {0.1f, 0.1f, 0.1f});
    b.Box({0, 0.01f, -0.2f}, {0.16f, 0.025f, 0.14f});
    b.Color(pal::Hex(0xf5a623)).Box({0, 0.03f, 0.27f}, {0.035f, 0.03f, 0.07f});
    b.Color(vec4(0.08f, 0.07f, 0.1f, 1));
    b.Box({-0.051f, 0.06f, 0.21f}, {0.01f, 0.02f, 0.02f});
    b.Box({0.051f, 0.06f, 0.21f}, {0.01f, 0.02f, 0.02f});
    add(b, "bird_body");
  }
  {
    // One wing reaching out along +x from the shoulder, narrowing to its tip.
    MeshBuilder b;
    // This box ends at x = 0.26 and the next begins at 0.25, so no gap opens between them.
    b.Box({0.13f, 0, 0}, {0.26f, 0.025f, 0.2f});
    b.Box({0.38f, 0, -0.02f}, {0.26f, 0.02f, 0.13f});
    add(b, "bird_wing");
  }
  return out;
}

// Creates one joint: `at` is relative to the parent and so follows its rotation and scale. Parts
// of equal colour share a material through the kit and can be drawn in one batch, so changing that
// material recolours all of them.
GameObject* Part(World& world, const std::string& name, Transform* parent, const vec3& at, const std::string& mesh,
                 const vec4& color) {
  ArtKit& kit = ArtKit::Get();
  GameObject* o = AddMeshObject(world, name, kit.FindMesh(mesh), kit.SharedMaterial(color), parent);
  o->transform().SetLocalPosition(at);
  return o;
}

}  // namespace

// Uses only MeshBuilder and the palette, never ArtKit, so it can run before the kit exists.
std::vector<std::pair<std::string, MeshPtr>> BuildMeshes() { return Parts(); }

std::vector<models::FarDetailOf> FarDetails() {
  constexpr float kFar = 30.0f;
  return {{"person_head", "person_head_far", kFar},
          {"person_hair", "person_hair_far", kFar},
          {"person_arm", "person_arm_far", kFar},
          {"person_leg", "person_leg_far", kFar},
          {"person_hand", "", kFar}};
}

// Arms and head hang from the torso but legs from the hips, so leaning the torso leaves the legs
// standing while moving the hips carries everything.
GameObject* BuildPerson(World& world, const PersonLook& look, const std::string& name) {
  GameObject* root = world.CreateObject(name);
  GameObject* hips = Part(world, "Hips", &root->transform(), {0, 0.92f, 0}, "person_hips", look.pants);
  GameObject* torso = Part(world, "Torso", &hips->transform(), {0, 0.07f, 0}, "person_torso", look.shirt);
  GameObject* head = Part(world, "Head", &torso->transform(), {0, 0.55f, 0}, "person_head", look.skin);
  Part(world, "Hair", &head->transform(), {0, 0, 0}, "person_hair", look.hair);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.0f : 1.0f;
    std::string prefix = side == 0 ? "Left" : "Right";
    // At x = 0.25 with a radius of 0.06 the arm's inner edge is at 0.19, exactly the torso's side.
    GameObject* arm = Part(world, prefix + "Arm", &torso->transform(), {0.25f * x, 0.46f, 0}, "person_arm", look.shirt);
    Part(world, prefix + "Hand", &arm->transform(), {0, -0.52f, 0}, "person_hand", look.skin);
    GameObject* leg = Part(world, prefix + "Leg", &hips->transform(), {0.1f * x, -0.04f, 0}, "person_leg", look.pants);
    // The heights add up to the ground: 0.92 - 0.04 - 0.84 = 0.04, and the foot is 0.08 high
    // around its centre, so the sole is at y = 0. Changing one of these lengths lifts or sinks the
    // person.
    Part(world, prefix + "Foot", &leg->transform(), {0, -0.84f, 0}, "person_foot", look.shoes);
  }
  return root;
}

GameObject* BuildWoodcutter(World& world) {
  PersonLook look = PersonLook::Variant(3);
  look.shirt = pal::Hex(0xc0392b);
  GameObject* root = BuildPerson(world, look, "Woodcutter");
  // This path repeats the joint names given in BuildPerson and must change with them.
  Transform* hand = root->transform().Find("Hips/Torso/RightArm/RightHand");
  GameObject* axe = Part(world, "Axe", hand, {0, 0, 0}, "axe", vec4(1.0f));
  axe->transform().SetLocalEulerAngles({-70.0f, 0.0f, 0.0f});
  return root;
}

GameObject* BuildDog(World& world, const vec4& fur, const std::string& name) {
  // Ears and tail take the fur at 60 percent, so a channel of 0.5 becomes 0.3. Alpha is set apart
  // so that it is not darkened too.
  const vec4 dark = vec4(vec3(fur) * 0.6f, 1.0f);
  return BuildDog(world, DogLook{fur, fur, dark, dark, pal::Hex(0xe63946), 1.0f}, name);
}

// The parts hang from a "Body" at the size's scale, so a bigger dog is the same dog scaled; the
// root stays at scale 1 for whoever moves it.
GameObject* BuildDog(World& world, const DogLook& look, const std::string& name) {
  GameObject* root = world.CreateObject(name);
  // The height is multiplied by the size because the scale set next acts on the body's mesh and
  // children, not on its own position. At size 0.85 the legs reach 0.34 below the body's centre;
  // left at 0.42 the small dog would float.
  GameObject* body = Part(world, "Body", &root->transform(), {0, 0.42f * look.size, 0}, "dog_body", look.fur);
  body->transform().SetLocalScale(vec3(look.size));
  GameObject* head = Part(world, "Head", &body->transform(), {0, 0.17f, 0.33f}, "dog_head", look.head);
  Part(world, "LeftEar", &head->transform(), {-0.13f, 0.09f, -0.02f}, "dog_ear", look.ears);
  Part(world, "RightEar", &head->transform(), {0.13f, 0.09f, -0.02f}, "dog_ear", look.ears);
  // Where something carried in the mouth is held: under the muzzle's tip.
  world.CreateObject("Mouth", &head->transform())->transform().SetLocalPosition({0, -0.08f, 0.22f});
  Part(world, "Collar", &body->transform(), {0, 0.1f, 0.29f}, "dog_collar", look.collar);
  Part(world, "Tail", &body->transform(), {0, 0.1f, -0.3f}, "dog_tail", look.tail);
  // The leg pivots sit 1 cm inside the body, whose underside is at -0.15, so a swinging leg stays
  // joined to it.
  Part(world, "FrontLeftLeg", &body->transform(), {-0.1f, -0.14f, 0.22f}, "dog_leg", look.fur);
  Part(world, "FrontRightLeg", &body->transform(), {0.1f, -0.14f, 0.22f}, "dog_leg", look.fur);
  Part(world, "BackLeftLeg", &body->transform(), {-0.1f, -0.14f, -0.22f}, "dog_leg", look.fur);
  Part(world, "BackRightLeg", &body->transform(), {0.1f, -0.14f, -0.22f}, "dog_leg", look.fur);
  return root;
}

GameObject* BuildBird(World& world, const BirdLook& look, const std::string& name) {
  GameObject* root = world.CreateObject(name);
  GameObject* body = Part(world, "Body", &root->transform(), {0, 0, 0}, "bird_body", look.body);
  Part(world, "RightWing", &body->transform(), {0.06f, 0.03f, 0.02f}, "bird_wing", look.wings);
  // The left wing is the right one turned half round the body's axis: a mirror without a
  // negative scale, which would turn its faces inside out.
  GameObject* left = Part(world, "LeftWing", &body->transform(), {-0.06f, 0.03f, 0.02f}, "bird_wing", look.wings);
  // The half turn also flips the wing upside down, which does not show because it is symmetric in
  // y; z is untouched, so the tip still lies toward the tail. Posing has to start from 180: if the
  // right wing turns by 20 about z, the left needs 160 to match it.
  left->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
  return root;
}

}  // namespace characters
}  // namespace kf
