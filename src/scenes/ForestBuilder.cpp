/*
 * Builds the forest of the gameplay scene as a tree of objects and hands their pointers to the
 * ForestCutting that runs it. BuildForest makes the buy zone first, because the ForestCutting sits
 * on the zone's object and the log pile and regrow helpers then write into it. Trees, pile and
 * indicators are created at once, with whatever shows a later state switched off until it is
 * needed. The woodcutter is not built here: the forest gets a function that makes one on demand.
 */
#include "scenes/ForestBuilder.h"

#include <string>

#include "economy/EmployeeMovement.h"
#include "economy/ForestCutting.h"
#include "economy/ForestTree.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "render/ArtKit.h"
#include "render/Characters.h"
#include "render/Palette.h"
#include "scenes/BuySignBuilder.h"
#include "scenes/PlayerCharacterBuilder.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
// Path from the woodcutter's root to his axe. It must match the names in the character's
// hierarchy: when nothing is found there, BuildWoodcutter gives him no axe collider.
constexpr const char* kAxe = "Hips/Torso/RightArm/RightHand/Axe";
constexpr int kPileRows[] = {6, 5, 4, 3, 2};  // twenty logs, bottom row first
constexpr float kLogSpacing = 0.42f, kLogRowHeight = 0.36f;

// A turn about the vertical axis only, so whatever it places stays upright.
glm::quat Facing(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }
// Makes names such as "treeLocations[3]", so an object in the scene carries its list and its
// index.
std::string Indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

/// Walking, standing and felling: two-handed overhead blows, the body leaning into each.
std::shared_ptr<const AnimatorController> WoodcutterAnimator() {
  const glm::vec3 x(1.0f, 0.0f, 0.0f);
  // The arms swing about this raised pose, 105 degrees back from rest, instead of about hanging
  // arms.
  const glm::quat raised = glm::angleAxis(glm::radians(-105.0f), x);
  const float blow = 0.8f;
  // Three swings share one blow length of 0.8 s, so both arms and the leaning torso stay in step
  // on each loop. A different length for one of them would let it drift apart from the others.
  auto chop = AnimationClip::Combine(
      "Chop", {AnimationClip::Swing("ChopRight", "Hips/Torso/RightArm", x, 50.0f, blow, true, raised),
               AnimationClip::Swing("ChopLeft", "Hips/Torso/LeftArm", x, 50.0f, blow, true, raised),
               AnimationClip::Swing("ChopLean", "Hips/Torso", x, 9.0f, blow, true)});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("IsWalking", AnimatorParameterType::Bool)
      .AddParameter("IsCuttingTree", AnimatorParameterType::Bool)
      .AddState("Idle", PersonGait("WoodcutterIdle", 0.0f, 3.0f, 3.0f, 0.0f))
      .AddState("Walk", PersonGait("WoodcutterWalk", 28.0f, 18.0f, 0.8f, 0.03f))
      .AddState("Chop", chop);
  using C = ConditionMode;
  // Walking starts only from Idle: when felling ends while IsWalking is set, the man passes from
  // Chop through Idle into Walk.
  controller->AddTransition("", "Chop", {{"IsCuttingTree", C::If}})
      .AddTransition("Chop", "Idle", {{"IsCuttingTree", C::IfNot}})
      .AddTransition("Idle", "Walk", {{"IsWalking", C::If}})
      .AddTransition("Walk", "Idle", {{"IsWalking", C::IfNot}});
  return controller;
}

/// Standing still, or shaking once under a blow.
std::shared_ptr<const AnimatorController> TreeAnimator(const ForestValues& v, const glm::quat& rest) {
  auto controller = std::make_shared<AnimatorController>();
  // The shake turns the tree's own root, as its path is empty, so the tree's facing goes in as the
  // rest pose to swing about. It does not loop: one start gives one shake.
  controller->AddState("Stand", nullptr)
      .AddState("TreeCutAnim", AnimationClip::Swing("TreeShake", "", glm::vec3(0.0f, 0.0f, 1.0f), v.blowShakeDegrees,
                                                    v.blowShakeSeconds, /*loop=*/false, rest));
  return controller;
}

// Adds a child drawn with one of the kit's meshes in a shared material; `at` is measured from the
// parent, not from the world's origin.
GameObject* MeshPart(World& world, const std::string& name, const char* mesh, glm::vec4 color, Transform* parent,
                     glm::vec3 at) {
  ArtKit& kit = ArtKit::Get();
  GameObject* part = AddMeshObject(world, name, kit.FindMesh(mesh), kit.SharedMaterial(color), parent);
  part->transform().SetLocalPosition(at);
  return part;
}

/// A tree: its mesh, the axe's volume, the shake, the felled look (stump and a trunk on the
/// ground) and the chips of the blows.
GameObject* Tree(World& world, const ForestValues& v, size_t i, Transform* parent) {
  ArtKit& kit = ArtKit::Get();
  // Varies the trees' facing without random numbers, so each build gives the same wood: tree 1
  // faces 67 degrees, tree 5 faces 335, and tree 6 wraps from 402 to 42.
  const glm::quat facing = Facing(static_cast<float>(i * 67 % 360));
  // The meshes repeat in order through the modulo, so v.treeMeshes must hold at least one entry
  // whenever there are trees.
  GameObject* tree = AddMeshObject(world, Indexed("treeLocations", i), kit.FindMesh(v.treeMeshes[i % v.treeMeshes.size()]),
                                   kit.SharedMaterial(glm::vec4(1.0f)), parent);
  tree->transform().SetPosition(v.trees[i]);
  tree->transform().SetRotation(facing);
  auto* volume = tree->AddComponent<BoxCollider>();
  // A trigger reports the axe's touch without pushing anything back.
  volume->isTrigger = true;
  volume->size = v.treeVolume;
  // The box is centred on its middle, so half its height lifts it to stand on the tree's foot: a
  // volume 4 m high gets its centre at 2 m.
  volume->center = {0.0f, v.treeVolume.y * 0.5f, 0.0f};
  tree->AddComponent<Animator>(TreeAnimator(v, facing));
  tree->AddComponent<ForestTree>();

  // Stump and trunk hang under one object, so a single switch shows or hides the whole felled
  // look. As a child of the tree it needs the tree's object to stay active.
  GameObject* felled = world.CreateObject("Felled", &tree->transform());
  MeshPart(world, "Stump", "tree_stump", glm::vec4(1.0f), &felled->transform(), {0, 0, 0});
  MeshPart(world, "Trunk", "log", glm::vec4(1.0f), &felled->transform(), {1.3f, 0.0f, 0.4f})
      ->transform()
      .SetLocalRotation(Facing(25.0f));
  felled->SetActive(false);

  GameObject* chips = world.CreateObject("Chips", &tree->transform());
  const glm::vec3 spots[] = {{0.35f, 1.0f, 0.3f}, {-0.3f, 1.2f, 0.35f}, {0.1f, 0.8f, 0.45f}, {0.4f, 1.35f, -0.1f}};
  for (const glm::vec3& at : spots) {
    GameObject* chip = MeshPart(world, "Chip", "box", palette::kHay, &chips->transform(), at);
    chip->transform().SetLocalScale(glm::vec3(0.09f, 0.05f, 0.12f));
    chip->GetComponent<MeshRenderer>()->castShadows = false;
  }
  auto flying = std::make_shared<AnimatorController>();
  // The bounce moves the Chips parent, so the four chips rise and fall together, and it loops for
  // as long as that object is active.
  flying->AddState("Fly", AnimationClip::Bounce("ChipsFly", "", 0.25f, 0.35f, true, glm::vec3(0.0f)));
  chips->AddComponent<Animator>(flying);
  chips->SetActive(false);
  return tree;
}

/// Twenty logs stacked in rows, shown one by one as the pile grows, on a patch of trodden earth.
void LogPile(World& world, ForestCutting& forest, const ForestValues& v) {
  GameObject* pile = world.CreateObject("LogPile");
  pile->transform().SetPosition(v.logPile);
  GameObject* yard = MeshPart(world, "ForestCutting.LogYard", "box", palette::kDirt, &pile->transform(), {0, 0, 0});
  yard->transform().SetLocalScale({3.2f, 0.06f, 3.0f});
  yard->GetComponent<MeshRenderer>()->castShadows = false;
  // The yard joins the objects tied to the unlocking of the forest; the logs go into their own
  // list, since they follow the size of the pile.
  forest.UnlockObjects.push_back(yard);
  size_t n = 0;
  for (size_t row = 0; row < std::size(kPileRows); ++row)
    for (int i = 0; i < kPileRows[row]; ++i) {
      // Centres each row on the pile: six logs run from -1.05 to 1.05, the five above from -0.84
      // to 0.84. One log fewer per row shifts it by half a spacing, so each log lies over the gap
      // between two below.
      const float z = (static_cast<float>(i) - (kPileRows[row] - 1) * 0.5f) * kLogSpacing;
      GameObject* log = MeshPart(world, Indexed("DisplayLog", n++), "log", glm::vec4(1.0f), &pile->transform(),
                                 {0.0f, static_cast<float>(row) * kLogRowHeight, z});
      log->SetActive(false);
      // The list runs from the bottom row up, so showing its first n logs leaves none hanging in
      // the air. Keep this order when changing the rows.
      forest.DisplayLog.push_back(log);
    }
}

/// Shown while every tree is down: an arrow bobbing over the wood, and a sign at the zone with
/// the regrow button and its price.
void RegrowIndicators(World& world, Canvas& signs, ForestCutting& forest, const ForestValues& v) {
  GameObject* arrow = world.CreateObject(Indexed("ReGrowTreeIndicators", 0));
  arrow->transform().SetPosition(v.regrowArrow);
  GameObject* shape = MeshPart(world, "Arrow", "arrow", glm::vec4(1.0f), &arrow->transform(), {0, 0, 0});
  shape->transform().SetLocalScale(glm::vec3(2.5f));
  auto bob = std::make_shared<AnimatorController>();
  // The bob moves the child named Arrow about its local zero, leaving the parent at v.regrowArrow.
  // Animating the parent about zero would take it away from its place.
  bob->AddState("Bob", AnimationClip::Bounce("ArrowBob", "Arrow", 0.8f, 1.4f, true, glm::vec3(0.0f)));
  arrow->AddComponent<Animator>(bob);

  // The offset turns with the zone, so the sign keeps its place relative to the zone's front: with
  // a facing of 180 degrees, an offset of 2 m along z becomes -2 m.
  Panel* sign = BuildWorldSign(signs, Indexed("ReGrowTreeIndicators", 1), {380, 176},
                               v.zone.position + Facing(v.zone.facing) * v.sign.signOffset, v.sign);
  Text* title = ui::MakeText(*sign, "RegrowTitle", Localization::Text("farm.all_trees_down", "All trees are down"), {0.5f, 0.0f}, {0, 10}, {350, 46}, 36);
  title->bold = true;
  title->color = palette::kUiText;
  // The button's own label would sit over the price: its words are children of their own.
  Button* regrow = ui::MakeButton(*sign, "ReGrowTree", "", {0.5f, 1.0f}, {0, -14}, {340, 96},
                                  [&forest] { forest.ReGrowTree(); });
  Text* caption = ui::MakeText(*regrow, "RegrowCaption", Localization::Text("farm.regrow", "Regrow"), {0.0f, 0.5f}, {24, 0}, {160, 56}, 40);
  caption->bold = true;
  caption->align = TextAlign::Left;
  caption->color = palette::kUiPanel;
  ui::MakeImage(*regrow, "RegrowCoin", "coin", {1.0f, 0.5f}, {-112, 0}, {50, 50});
  Text* price = ui::MakeText(*regrow, "RegrowCostTxt", "500", {1.0f, 0.5f}, {-20, 0}, {88, 56}, 40);
  price->bold = true;
  price->align = TextAlign::Right;
  price->color = palette::kUiPanel;
  forest.RegrowCostTxt = price;
  // Index 0 is the arrow and index 1 the sign, as in their names. Both start hidden, since the
  // trees are standing at first.
  forest.ReGrowTreeIndicators = {arrow, &sign->gameObject()};
  for (const Ref<GameObject>& indicator : forest.ReGrowTreeIndicators) indicator->SetActive(false);
}

}  // namespace

GameObject* BuildWoodcutter(World& world, const ForestValues& v) {
  GameObject* man = characters::BuildWoodcutter(world);
  man->AddComponent<Animator>(WoodcutterAnimator());
  auto* body = man->AddComponent<Rigidbody>();
  body->isKinematic = true;  // walked by code; the body only lets the axe meet the trees
  body->useGravity = false;
  // The collider goes on the axe itself, so it follows the hand through each blow.
  if (Transform* axe = man->transform().Find(kAxe)) {
    auto* blade = axe->gameObject().AddComponent<BoxCollider>();
    blade->size = {0.2f, 0.4f, 0.8f};
    blade->center = {0.0f, 0.05f, 0.35f};
  }
  auto* mover = man->AddComponent<EmployeeMovement>();
  mover->speed = v.woodcutterSpeed;
  mover->stoppingDistance = v.woodcutterStoppingDistance;
  return man;
}

ForestCutting* BuildForest(World& world, Canvas& signs, const ForestValues& v) {
  const BuySign zone = BuildBuySign(world, signs, {"ForestCutting", v.zone, "UnlockKiteFactoryMessage",
                                                   "Unlock the kite factory first"},
                                    v.sign);
  // The component shares the zone's object, and the sign's parts are handed over one by one below.
  auto* forest = zone.zone->AddComponent<ForestCutting>();
  forest->Canvas = zone.sign;
  forest->TitleTxt = zone.title;
  forest->CostTxt = zone.cost;
  forest->image = zone.ring;
  forest->NotEnoughCoins = zone.notEnoughCoins;
  forest->UnlockKiteFactoryMessage = zone.unlockFirst;
  forest->IndicationCam = zone.indicationCam;
  forest->LockObjects = {zone.groundRing};

  GameObject* wood = world.CreateObject("Forest");
  // treeLocations keeps the order of v.trees, so an index means the same tree in both.
  for (size_t i = 0; i < v.trees.size(); ++i) forest->treeLocations.push_back(Tree(world, v, i, &wood->transform()));
  LogPile(world, *forest, v);
  // The regrow button's click holds a reference to this forest, so the component must live as long
  // as the button can be pressed.
  RegrowIndicators(world, signs, *forest, v);

  // The values are captured by copy, because this function runs after BuildForest has returned and
  // the caller's `v` may be gone by then.
  forest->employeeTemplate = [v](World& w) { return BuildWoodcutter(w, v); };
  forest->EmployeeStartLocation.position = v.woodcutterStart.position;
  forest->EmployeeStartLocation.rotation = Facing(v.woodcutterStart.facing);
  return forest;
}

}  // namespace kf
