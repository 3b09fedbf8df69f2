#include "scenes/CashPickupBuilder.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Log.h"
#include "engine/ui/WorldAnchor.h"
#include "economy/MoneyBag.h"
#include "economy/TipBox.h"
#include "render/ArtKit.h"
#include "render/MeshBuilder.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {

constexpr glm::vec2 kTop{0.5f, 0.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1.0f};
constexpr float kTurn = 6.2831853f;

glm::quat Facing(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }

MaterialPtr Tint(const glm::vec4& color) { return ArtKit::Get().SharedMaterial(color); }

GameObject* MeshChild(World& world, const std::string& name, const char* mesh, Transform& parent,
                      const MaterialPtr& material = nullptr) {
  return AddMeshObject(world, name, ArtKit::Get().FindMesh(mesh), material ? material : Tint(glm::vec4(1.0f)), &parent);
}

/// A solid box round the object's mesh, so the character walks round it rather than through it.
void SolidAroundMesh(GameObject& object) {
  auto* renderer = object.GetComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh) return;
  auto* solid = object.AddComponent<BoxCollider>();
  solid->center = (renderer->mesh->boundsMin + renderer->mesh->boundsMax) * 0.5f;
  solid->size = renderer->mesh->boundsMax - renderer->mesh->boundsMin;
}

BoxCollider* Zone(GameObject& object, glm::vec3 size) {
  auto* zone = object.AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = size;
  zone->center = {0.0f, size.y * 0.5f, 0.0f};
  return zone;
}

/// The gold ring on the ground that marks a pickup's zone.
void ZoneRing(World& world, Transform& parent, float radius) {
  GameObject* ring = MeshChild(world, "ZoneRing", "ring", parent, Tint(palette::kCoin));
  ring->transform().SetLocalScale({radius, 1.0f, radius});
  ring->GetComponent<MeshRenderer>()->castShadows = false;
}

/// A stack of four coins a unit tall and a unit across, each a little off the one below.
MeshPtr CoinStack() {
  MeshBuilder b;
  const glm::vec4 rim = palette::Hex(0xc98a16);
  const float shift[4][2] = {{0, 0}, {0.06f, 0.03f}, {-0.04f, 0.06f}, {0.02f, -0.05f}};
  for (int k = 0; k < 4; ++k)
    b.Color(k % 2 ? palette::kCoin : rim).Cylinder({shift[k][0], 0.25f * k, shift[k][1]}, 0.5f, 0.5f, 0.25f, 10);
  return b.Build("coin_stack");
}

// --- animations ----------------------------------------------------------------------------------

/// The bag waits rocking gently; the trigger "trigger" opens it: it hops while its coins fly, then
/// goes back to waiting (hidden meanwhile, it is rocking again when it comes back).
std::shared_ptr<const AnimatorController> BagAnimator(const CashPickupValues& v) {
  const glm::vec3 rest(0.0f, v.plinthHeight, 0.0f);
  auto wait = AnimationClip::Swing("BagWait", "Bag", {0, 0, 1}, v.bagRockDegrees, v.bagRockSeconds);
  auto open = AnimationClip::Combine(
      "BagOpen", {AnimationClip::Bounce("BagHop", "Bag", v.openHopHeight, v.openHopSeconds, true, rest),
                  AnimationClip::Pulse("BagSwell", "Bag", 0.15f, v.openHopSeconds)});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("trigger", AnimatorParameterType::Trigger).AddState("Wait", wait).AddState("Open", open);
  const float hopsInPayout = 2.5f / v.openHopSeconds;
  controller->AddTransition("", "Open", {{"trigger", ConditionMode::If}})
      .AddTransition("Open", "Wait", {}, /*hasExitTime=*/true, hopsInPayout);
  return controller;
}

/// Coins thrown up and out of the bag in a ring, one after another, again and again.
std::shared_ptr<const AnimatorController> FountainAnimator(const CashPickupValues& v) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "CoinFountain";
  clip->length = v.effectSeconds;
  clip->loop = true;
  clip->pose = [length = v.effectSeconds](GameObject& root, float seconds) {
    const auto& coins = root.transform().children();
    const float count = static_cast<float>(coins.size());
    for (size_t i = 0; i < coins.size(); ++i) {
      const float phase = std::fmod(seconds / length + static_cast<float>(i) / count, 1.0f);
      const float angle = kTurn * static_cast<float>(i) / count * 2.618f;
      const float out = 0.2f + 1.1f * phase, up = 0.6f + 3.2f * phase - 3.0f * phase * phase;
      coins[i]->SetLocalPosition({std::sin(angle) * out, up, std::cos(angle) * out});
      coins[i]->SetLocalRotation(EulerToQuat({0.0f, glm::degrees(angle) + 720.0f * phase, 0.0f}));
    }
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("CoinFountain", clip);
  return controller;
}

// --- the money bags ------------------------------------------------------------------------------

/// The component of the bag with reward context "MoneyBag" (index 0) to "MoneyBag3" (index 3).
MoneyBagPickup* AddBagComponent(GameObject& panel, size_t index) {
  switch (index) {
    case 0: return panel.AddComponent<MoneyBag>();
    case 1: return panel.AddComponent<MoneyBag1>();
    case 2: return panel.AddComponent<MoneyBag2>();
    default: return panel.AddComponent<MoneyBag3>();
  }
}

/// The bag's panel over it: the value (`value`), and the button that asks for the advertisement.
Panel* BagPanel(GameObject& holder, GameObject& bag, const std::string& name, const CashPickupValues& v, Text*& value) {
  auto* canvas = holder.AddComponent<Canvas>();
  Panel* panel = ui::MakePanel(*canvas, name + "Panel", kCentre, {0, 0}, v.panelSize, palette::kUiPanel);
  panel->pivot = kBottom;
  auto* anchor = panel->gameObject().AddComponent<WorldAnchor>();
  anchor->target = &bag;
  anchor->worldOffset = {0.0f, v.panelHeight, 0.0f};
  anchor->referenceDistance = v.panelReferenceDistance;
  anchor->minScale = 0.6f;
  anchor->maxScale = 1.2f;
  ui::MakeImage(*panel, name + "Coin", "coin", kTop, {-86, 22}, {64, 64});
  value = ui::MakeText(*panel, name + ".text", "", kTop, {34, 18}, {180, 72}, 58);
  value->bold = true;
  value->color = palette::kUiText;
  // Under the button, so it shows only while the bag is away and the button with it.
  Text* away = ui::MakeText(*panel, name + "Away", Localization::Text("farm.back_in_2_min", "Back in 2 min"), kBottom, {0, -40}, {v.panelSize.x - 40, 50}, 34);
  away->color = palette::kUiText;
  Panel* buy = ui::MakePanel(*panel, "Buy", kBottom, {0, -18}, {v.panelSize.x - 36, 96}, glm::vec4(0.0f));
  buy->raycastTarget = false;
  Button* get = ui::MakeButton(*buy, "GetButton", Localization::Text("farm.get", "Get"), kCentre, {0, 0}, {v.panelSize.x - 36, 96});
  get->icon = "gift";
  return panel;
}

GameObject* CoinFountain(World& world, Transform& parent, const std::string& name, const CashPickupValues& v) {
  GameObject* fountain = world.CreateObject(name, &parent);
  for (int i = 0; i < v.effectCoins; ++i) {
    GameObject* coin = MeshChild(world, "FlyingCoin", "coin_pickup", fountain->transform());
    coin->transform().SetLocalScale(glm::vec3(v.effectCoinScale));
    coin->GetComponent<MeshRenderer>()->castShadows = false;
  }
  fountain->AddComponent<Animator>(FountainAnimator(v));
  fountain->SetActive(false);
  return fountain;
}

/// One bag on its spot: the root (its zone), the bag on its stand, its panel, its coin fountain.
GameObject* BuildBag(World& world, size_t index, const Post& spot, const CashPickupValues& v,
                     const std::shared_ptr<const AnimatorController>& bagAnimator, CashPickups& out) {
  const std::string name = index == 0 ? "MoneyBag" : "MoneyBag" + std::to_string(index);
  GameObject* root = world.CreateObject(name);
  root->tag = "MoneyBag";
  root->transform().SetPosition(spot.position);
  root->transform().SetRotation(Facing(spot.facing));
  Zone(*root, v.bagZoneSize);
  const glm::vec3 bagSpot(v.bagFromSpot.x, 0.0f, v.bagFromSpot.y);

  // 0: the bag itself, which opens and goes away for a while.
  GameObject* model = world.CreateObject(kMoneyBagModel, &root->transform());
  model->transform().SetLocalPosition(bagSpot);
  model->transform().SetLocalRotation(Facing(180.0f));
  GameObject* bag = MeshChild(world, "Bag", "money_bag", model->transform());
  bag->transform().SetLocalPosition({0.0f, v.plinthHeight, 0.0f});
  bag->transform().SetLocalScale(glm::vec3(v.bagScale));
  model->AddComponent<Animator>(bagAnimator);

  // 1: the panel's holder, 2: the fountain of a payout.
  GameObject* holder = world.CreateObject(name + "Canvas", &root->transform());
  Text* value = nullptr;
  Panel* panel = BagPanel(*holder, *model, name, v, value);
  GameObject* fountain = CoinFountain(world, root->transform(), name + ".MoneyEffect", v);
  fountain->transform().SetLocalPosition(bagSpot);

  // 3: the stand and the ring, which stay while the bag is away.
  GameObject* stand = world.CreateObject("BagStand", &root->transform());
  GameObject* plinth = MeshChild(world, "Plinth", "cylinder", stand->transform(), Tint(palette::kWood));
  plinth->transform().SetLocalPosition(bagSpot + glm::vec3(0.0f, v.plinthHeight * 0.5f, 0.0f));
  plinth->transform().SetLocalScale({v.plinthRadius * 2.0f, v.plinthHeight, v.plinthRadius * 2.0f});
  // The stand and the bag keep the character off: it walks round them, never up onto the stand.
  GameObject* block = world.CreateObject("BagBlock", &stand->transform());
  block->layer = Physics::kIgnoreRaycastLayer;  // the walking camera looks past it, never snaps in
  block->transform().SetLocalPosition(bagSpot);
  auto* solid = block->AddComponent<BoxCollider>();
  solid->size = {v.plinthRadius * 1.6f, v.blockHeight, v.plinthRadius * 1.6f};
  solid->center = {0.0f, v.blockHeight * 0.5f, 0.0f};
  ZoneRing(world, stand->transform(), v.ringRadius);

  MoneyBagPickup* component = AddBagComponent(panel->gameObject(), index);
  component->text = value;
  component->MoneyEffect = fountain;
  panel->gameObject().SetActive(false);  // shown while the character stands at the bag
  out.bagRoots.push_back(root);
  out.bags.push_back(component);
  return root;
}

// --- the tip box ---------------------------------------------------------------------------------

/// The coin piles in front of the box, in the order they appear: near the box first and tallest,
/// so the heap grows outward over the ground.
std::vector<Ref<GameObject>> CoinHeap(World& world, Transform& parent, float front, const CashPickupValues& v) {
  std::vector<Ref<GameObject>> piles;
  const MeshPtr stack = CoinStack();
  const MaterialPtr white = Tint(glm::vec4(1.0f));
  GameObject* heap = world.CreateObject("TipBoxCoins", &parent);
  for (int i = 0; i < v.coinPiles; ++i) {
    const float share = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(v.coinPiles));
    const float reach = v.pileRadius + (v.heapRadius - v.pileRadius) * share;
    // Spread over the half circle in front of the box by the golden angle.
    const float across = std::fmod(static_cast<float>(i) * 2.39996f, kTurn * 0.5f) - kTurn * 0.25f;
    const float height = v.pileTallest + (v.pileShortest - v.pileTallest) * share;
    GameObject* pile = AddMeshObject(world, "monies[" + std::to_string(i) + "]", stack, white, &heap->transform());
    pile->transform().SetLocalPosition({std::sin(across) * reach, 0.0f, front + std::cos(across) * reach * 0.8f});
    pile->transform().SetLocalScale({v.pileRadius * 2.0f, height, v.pileRadius * 2.0f});
    pile->GetComponent<MeshRenderer>()->castShadows = false;
    pile->SetActive(false);
    piles.push_back(pile);
  }
  return piles;
}

/// The box's sign over it: a title, the ring that fills while the character stands in the zone,
/// and the coins it holds.
void TipBoxSign(World& world, TipBox& box, GameObject& model, const CashPickupValues& v) {
  GameObject* holder = world.CreateObject("TipBox.Canvas", &box.transform());
  auto* canvas = holder->AddComponent<Canvas>();
  Panel* sign = ui::MakePanel(*canvas, "TipBoxSign", kCentre, {0, 0}, v.signSize, palette::kUiPanel);
  sign->pivot = kBottom;
  sign->raycastTarget = false;
  auto* anchor = sign->gameObject().AddComponent<WorldAnchor>();
  anchor->target = &model;
  anchor->worldOffset = {0.0f, v.signHeight, 0.0f};
  anchor->referenceDistance = v.panelReferenceDistance;
  anchor->minScale = 0.6f;
  anchor->maxScale = 1.2f;
  Text* title = ui::MakeText(*sign, "TipBoxTitle", Localization::Text("farm.tips", "Tips"), kTop, {0, 10}, {200, 48}, 38);
  title->bold = true;
  title->color = palette::kUiAccent;
  Image* ring = ui::MakeImage(*sign, "TipBox.image", "", kCentre, {-58, 22}, {92, 92});
  ring->fillMethod = FillMethod::Radial;
  ring->fillAmount = 0.0f;
  ring->ringWidth = 14.0f;
  ring->color = palette::kUiAccent;
  ui::MakeImage(*ring, "TipBoxCoin", "coin", kCentre, {0, 0}, {52, 52});
  Text* coins = ui::MakeText(*sign, "TipBox.text", "0$", kCentre, {50, 22}, {120, 64}, 48);
  coins->bold = true;
  coins->color = palette::kUiText;
  box.Canvas = holder;
  box.image = ring;
  box.text = coins;
}

TipBox* BuildTipBox(World& world, const Post& spot, const CashPickupValues& v) {
  GameObject* object = world.CreateObject("TipBox");
  object->transform().SetPosition(spot.position);
  object->transform().SetRotation(Facing(spot.facing));
  Zone(*object, v.tipZoneSize);
  auto* box = object->AddComponent<TipBox>();

  // The box a step ahead of the spot, its front (and its heap of coins) toward the spot.
  GameObject* stand = world.CreateObject("TipBoxStand", &object->transform());
  stand->transform().SetLocalPosition({0.0f, 0.0f, v.tipBoxAheadOfSpot});
  stand->transform().SetLocalRotation(Facing(180.0f));
  GameObject* model = MeshChild(world, "TipBoxModel", "tip_box", stand->transform());
  model->transform().SetLocalScale(glm::vec3(v.tipBoxScale));
  model->layer = Physics::kIgnoreRaycastLayer;  // the walking camera looks past it, never snaps in
  SolidAroundMesh(*model);
  ZoneRing(world, object->transform(), v.tipZoneSize.x * 0.5f);
  const auto* renderer = model->GetComponent<MeshRenderer>();
  const float front = renderer && renderer->mesh ? renderer->mesh->boundsMax.z * v.tipBoxScale : 0.0f;
  box->monies = CoinHeap(world, stand->transform(), front, v);
  TipBoxSign(world, *box, *model, v);
  return box;
}

}  // namespace

CashPickups BuildCashPickups(World& world, const GamePlaySceneValues& field, const CashPickupValues& values) {
  CashPickups built;
  constexpr size_t kBagContexts = 4;  // MoneyBag to MoneyBag3
  if (field.moneyBags.size() > kBagContexts)
    Log::Warning(Str(field.moneyBags.size(), " money-bag spots for ", kBagContexts, " bags; the rest stay empty"));
  const auto bagAnimator = BagAnimator(values);
  for (size_t i = 0; i < field.moneyBags.size() && i < kBagContexts; ++i)
    BuildBag(world, i, field.moneyBags[i], values, bagAnimator, built);
  built.tipBox = BuildTipBox(world, field.tipBox, values);
  return built;
}

}  // namespace kf
