/*
 * Fills a registry of named meshes, textures and object templates once, and hands them out by
 * name. The constructor builds the meshes at once, but registers textures as blanks with a painter
 * and templates as functions to run later, which keeps the slow or world-dependent work out of
 * start-up. PaintNext and Paint fill the blanks in place, so pointers given out earlier show the
 * finished picture. The builders at the top run when a template is called, and fetch their meshes
 * and cached materials back from the kit.
 */
#include "render/ArtKit.h"

#include <chrono>
#include <cstdio>

#include "engine/scene/Log.h"
#include "render/Characters.h"
#include "render/Models.h"
#include "render/Palette.h"
#include "render/Textures.h"

namespace kf {
namespace {
namespace pal = kf::palette;
using glm::vec3;
using glm::vec4;

// The material comes from the kit's cache, so parts of one colour share it; changing it on one
// part would change the others too.
GameObject* MeshObject(World& world, const std::string& name, const std::string& mesh, const vec4& color,
                       Transform* parent = nullptr, const vec3& at = vec3(0.0f)) {
  ArtKit& kit = ArtKit::Get();
  GameObject* o = AddMeshObject(world, name, kit.FindMesh(mesh), kit.SharedMaterial(color), parent);
  o->transform().SetLocalPosition(at);
  return o;
}

GameObject* BuildKite(World& world) {
  ArtKit& kit = ArtKit::Get();
  GameObject* root = world.CreateObject("Kite");
  AddMeshObject(world, "KiteFace", kit.FindMesh("kite_face"), kit.SharedMaterial(vec4(1.0f), kit.KiteTexture(0)),
                &root->transform());
  MeshObject(world, "Spars", "kite_spars", vec4(1.0f), &root->transform());
  const std::pair<const char*, vec4> tails[4] = {{"RedTail", pal::Hex(0xe63946)},
                                                 {"YellowTail", pal::Hex(0xffd23f)},
                                                 {"BlackTail", pal::Hex(0x23202b)},
                                                 {"BlueTail", pal::Hex(0x2d7dd2)}};
  for (const auto& [name, color] : tails) {
    GameObject* tail = MeshObject(world, name, "kite_tail", color, &root->transform());
    tail->GetComponent<MeshRenderer>()->castShadows = false;
    // All four tails are built but just the red one starts active, so another can be shown by
    // switching objects instead of building one.
    tail->SetActive(std::string(name) == "RedTail");
  }
  return root;
}

// Wheels are their own objects so that the vehicle code can turn them.
void AddWheels(World& world, GameObject* root, const std::string& mesh, float x, float y, float z,
               const std::string& axle) {
  // The axle word goes into the name: "Front" with x = 0.98 gives WheelFrontLeft at -0.98 and
  // WheelFrontRight at +0.98. Code that looks wheels up by name depends on this pattern.
  MeshObject(world, "Wheel" + axle + "Left", mesh, vec4(1.0f), &root->transform(), {-x, y, z});
  MeshObject(world, "Wheel" + axle + "Right", mesh, vec4(1.0f), &root->transform(), {x, y, z});
}

Template Truck(const std::string& name, const std::string& body) {
  // The names are captured by value, because the returned function runs long after the arguments
  // of Truck are gone.
  return [name, body](World& world) {
    GameObject* root = world.CreateObject(name);
    MeshObject(world, "Body", body, vec4(1.0f), &root->transform());
    AddWheels(world, root, "wheel", 0.98f, 0.45f, 2.1f, "Front");
    AddWheels(world, root, "wheel", 0.98f, 0.45f, -1.9f, "Back");
    return root;
  };
}

GameObject* BuildTractor(World& world) {
  GameObject* root = world.CreateObject("Tractor");
  MeshObject(world, "Body", "tractor", vec4(1.0f), &root->transform());
  AddWheels(world, root, "wheel", 0.7f, 0.45f, 1.2f, "Front");
  AddWheels(world, root, "wheel_big", 0.98f, 0.8f, -0.6f, "Back");
  return root;
}

GameObject* BuildCombine(World& world) {
  GameObject* root = world.CreateObject("Combine");
  MeshObject(world, "Body", "combine", vec4(1.0f), &root->transform());
  MeshObject(world, "Reel", "combine_reel", vec4(1.0f), &root->transform(), {0, 1.2f, 2.9f});
  AddWheels(world, root, "wheel_big", 1.45f, 0.8f, 0.9f, "Front");
  AddWheels(world, root, "wheel", 1.3f, 0.45f, -2.1f, "Back");
  return root;
}

GameObject* BuildStreetLamp(World& world) {
  GameObject* root = world.CreateObject("StreetLamp");
  // The light is the lamp's first child: the day/night switch shows and hides it.
  GameObject* glow = world.CreateObject("Light", &root->transform());
  glow->transform().SetLocalPosition({0, 3.2f, 0.6f});
  auto* light = glow->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = pal::kLampGlow;
  light->intensity = 1.4f;
  light->range = 9.0f;
  light->shadows = false;
  MeshObject(world, "Post", "street_lamp", vec4(1.0f), &root->transform());
  return root;
}

GameObject* BuildSign(World& world) {
  ArtKit& kit = ArtKit::Get();
  GameObject* root = world.CreateObject("Sign");
  MeshObject(world, "Post", "sign_post", vec4(1.0f), &root->transform());
  // The picture faces +z, in front of the board.
  GameObject* face = AddMeshObject(world, "Face", kit.FindMesh("quad"), kit.SharedMaterial(vec4(1.0f), kit.FindTexture("coin")),
                                   &root->transform());
  face->transform().SetLocalPosition({0, 1.9f, 0.06f});
  face->transform().SetLocalEulerAngles({0, 180.0f, 0});
  face->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  face->GetComponent<MeshRenderer>()->castShadows = false;
  return root;
}

}  // namespace

ArtKit& ArtKit::Get() {
  // Built on the first call. The builders above call Get themselves, so the constructor may
  // register them but must not run them: entering a static's initialisation again from within
  // itself is undefined behaviour.
  static ArtKit kit;
  return kit;
}

ArtKit::ArtKit() {
  auto started = std::chrono::steady_clock::now();
  // The order of these calls is the order in which PaintNext paints, so moving a group changes how
  // early its pictures appear. Each painter captures its index by value, since it runs after the
  // loop has ended.
  for (int i = 0; i < kKiteCount; ++i) AddTexture("kite" + std::to_string(i), [i] { return textures::KiteFace(i); });
  for (int i = 0; i < kThreadCount; ++i) AddTexture("thread" + std::to_string(i), [i] { return textures::Thread(i); });
  for (int i = 0; i < kAvatarCount; ++i) AddTexture("avatar" + std::to_string(i), [i] { return textures::Avatar(i); });
  for (const std::string& icon : textures::IconNames()) AddTexture(icon, [icon] { return textures::Icon(icon); });
  for (int i = 0; i < kPetCount; ++i) AddTexture("pet" + std::to_string(i), [i] { return textures::Pet(i); });
  AddTexture("wheel", textures::PrizeWheel);
  AddTexture("wheel_pointer", textures::WheelPointer);
  for (auto& [name, mesh] : models::BuildAll()) AddMesh(name, mesh);
  for (auto& [name, mesh] : characters::BuildMeshes()) AddMesh(name, mesh);
  // This has to follow the AddMesh loops, because both the near and the far mesh are looked up by
  // name among the meshes already added.
  std::vector<models::FarDetailOf> farDetails = models::FarDetails();
  for (const models::FarDetailOf& far : characters::FarDetails()) farDetails.push_back(far);
  for (const models::FarDetailOf& far : farDetails) {
    auto near = meshes_.find(far.mesh);
    if (near == meshes_.end()) continue;
    // Keyed by the near mesh's id, so a lookup needs no name. An empty far name is stored as null
    // on purpose, without going through FindMesh and its warning.
    farDetails_[near->second->id()] = {far.far.empty() ? nullptr : FindMesh(far.far), far.distance};
  }

  AddTemplate("Kite", BuildKite);
  AddTemplate("Person", [](World& w) { return characters::BuildPerson(w, PersonLook::Variant(0), "Person"); });
  AddTemplate("Villager", [](World& w) { return characters::BuildPerson(w, PersonLook::Variant(1), "Villager"); });
  AddTemplate("Woodcutter", characters::BuildWoodcutter);
  AddTemplate("Dog", [](World& w) { return characters::BuildDog(w, pal::kDogFur, "Dog"); });
  AddTemplate("Bird", [](World& w) { return characters::BuildBird(w, BirdLook::Variant(0), "Bird"); });
  AddTemplate("LogTruck", Truck("LogTruck", "truck_logs"));
  AddTemplate("KiteTruck", Truck("KiteTruck", "truck_kites"));
  AddTemplate("HayTruck", Truck("HayTruck", "truck_hay"));
  AddTemplate("Tractor", BuildTractor);
  AddTemplate("Combine", BuildCombine);
  AddTemplate("StreetLamp", BuildStreetLamp);
  AddTemplate("Sign", BuildSign);
  // Single-mesh props: one object with one renderer.
  const std::pair<const char*, const char*> props[] = {
      {"House", "house"}, {"HouseBlue", "house_blue"}, {"HouseTall", "house_tall"}, {"Barn", "barn"},
      {"Factory", "factory"}, {"KiteFactory", "kite_factory"}, {"HayFactory", "hay_factory"},
      {"TreeRound", "tree_round"}, {"TreePine", "tree_pine"}, {"TreeBirch", "tree_birch"},
      {"TreeFruit", "tree_fruit"}, {"Bush", "bush"}, {"Stump", "tree_stump"}, {"Log", "log"},
      {"LogPile", "log_pile"}, {"Fence", "fence"}, {"HayField", "hay_field"}, {"HayCrop", "hay_crop"},
      {"HayBale", "hay_bale"}, {"CoinPickup", "coin_pickup"}, {"MoneyBag", "money_bag"}, {"TipBox", "tip_box"},
      {"GiftBox", "gift_box"}, {"Arrow", "arrow"}, {"Ring", "ring"}, {"Winder", "winder"}, {"Kennel", "dog_kennel"}};
  for (const auto& [name, mesh] : props) {
    // The template outlives the loop, so it keeps its own copies of both names. For example,
    // "HouseBlue" makes an object of that name showing the mesh "house_blue".
    std::string objectName = name, meshName = mesh;
    AddTemplate(objectName, [objectName, meshName](World& w) { return MeshObject(w, objectName, meshName, vec4(1.0f)); });
  }
  // Texture painting is not part of this time, as the painters have not run yet.
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// An unknown name is logged and gives null, so a misspelt mesh name shows up in the log and the
// caller must cope with the null.
MeshPtr ArtKit::FindMesh(const std::string& name) const {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  Log::Warning(Str("art kit has no mesh ", name));
  return nullptr;
}

TexturePtr ArtKit::FindTexture(const std::string& name) const {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  Log::Warning(Str("art kit has no texture ", name));
  return nullptr;
}

Template ArtKit::FindTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second;
  Log::Warning(Str("art kit has no template ", name));
  return nullptr;
}

MaterialPtr ArtKit::SharedMaterial(const glm::vec4& color, const TexturePtr& texture) {
  // Colours are keyed to three decimals, so red values of 0.5001 and 0.5004 both become "0.500"
  // and share the material made first, with its exact colour. Plain white without a texture has
  // the key "1.000 1.000 1.000 1.000 0".
  char key[80];
  std::snprintf(key, sizeof(key), "%.3f %.3f %.3f %.3f %llu", color.r, color.g, color.b, color.a,
                static_cast<unsigned long long>(texture ? texture->id() : 0));
  // A new key inserts an empty slot, and the reference lets the next line fill it without a second
  // lookup.
  MaterialPtr& slot = materials_[key];
  if (!slot) slot = Material::Make(color, texture);
  return slot;
}

void ArtKit::AddMesh(const std::string& name, MeshPtr mesh) {
  // Adding a name again replaces the mesh but keeps its first place in the order, so the order
  // list holds no duplicates.
  if (!meshes_.count(name)) meshOrder_.push_back(name);
  meshes_[name] = std::move(mesh);
}

void ArtKit::AddTexture(const std::string& name, std::function<TexturePtr()> painter) {
  // Unlike meshes and templates, the first texture of a name wins: its pointer may already be in
  // use, and its painter is waiting under its id.
  if (textures_.count(name)) return;
  auto blank = std::make_shared<Texture>(name, textures::kSize, textures::kSize);
  textureOrder_.push_back(name);
  // The id is read before blank is moved into the map on the next line; after the move the pointer
  // would be null.
  unpainted_[blank->id()] = std::move(painter);
  textures_[name] = std::move(blank);
}

void ArtKit::Paint(const Texture& texture) {
  auto it = unpainted_.find(texture.id());
  // Already painted, or not one of the kit's textures, so calling Paint twice costs no more than
  // this lookup.
  if (it == unpainted_.end()) return;
  TexturePtr painted = it->second();
  // Erased after the painter has run, since erasing destroys it, and before the checks below, so a
  // painter that returns nothing is not tried again and PaintNext can move on.
  unpainted_.erase(it);
  TexturePtr& target = textures_[texture.name];
  if (!painted || !target) return;
  // The result is moved into the existing texture instead of replacing it, because materials may
  // already hold that pointer. Changed() comes last, once size and pixels agree.
  target->width = painted->width;
  target->height = painted->height;
  target->pixels = std::move(painted->pixels);
  target->Changed();
}

// Paints at most one texture a call, so a caller can spread the work over frames and stop at the
// first false.
bool ArtKit::PaintNext() {
  // In the kit's order, so the pictures the first screens show come first.
  for (const std::string& name : textureOrder_) {
    const TexturePtr& texture = textures_[name];
    if (unpainted_.count(texture->id())) {
      Paint(*texture);
      return true;
    }
  }
  return false;
}

void ArtKit::AddTemplate(const std::string& name, Template build) {
  // As with meshes, a repeated name takes the new builder and keeps its old place in the order.
  if (!templates_.count(name)) templateOrder_.push_back(name);
  templates_[name] = std::move(build);
}

}  // namespace kf
