/*
 * Assembles one opponent, its kite and its switch as a single object tree, handing back pointers
 * for the scene to wire further. The tree is made by a function passed to world.Instantiate, which
 * fills the result as it goes. Order matters inside it: the person and rope point come first
 * because the kite's links refer to them, and the spawner and controller receive the kite last.
 */
#include "scenes/GroundOpponentBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/animation/RigLayer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MathUtil.h"
#include "opponents/KitesSpawner.h"
#include "opponents/OpponentActivator.h"
#include "opponents/OpponentController.h"
#include "render/ArtKit.h"
#include "render/Characters.h"

namespace kf {
namespace {
// Child paths inside the figure from characters::BuildPerson. Clips, rig and Find address limbs by
// these names, so renaming a limb there means changing it here.
constexpr const char* kLineArm = "Hips/Torso/RightArm";
constexpr const char* kHand = "Hips/Torso/RightArm/RightHand";
constexpr const char* kCarryHand = "Hips/Torso/LeftArm/LeftHand";

/// Standing with the line arm up (the rig holds it), and jogging with every limb swinging.
std::shared_ptr<const AnimatorController> OpponentAnimator(const GroundOpponentValues& v) {
  // Opposite limbs share a sign: with 40 degrees, the left leg and right arm swing by +40 while
  // the right leg and left arm swing by -40. One period for all four keeps them in step.
  const glm::vec3 x(1.0f, 0.0f, 0.0f);
  auto jog = AnimationClip::Combine(
      "jog_fwd", {AnimationClip::Swing("JogLeftLeg", "Hips/LeftLeg", x, v.jogLegDegrees, v.jogSeconds),
                  AnimationClip::Swing("JogRightLeg", "Hips/RightLeg", x, -v.jogLegDegrees, v.jogSeconds),
                  AnimationClip::Swing("JogLeftArm", "Hips/Torso/LeftArm", x, -v.jogLegDegrees, v.jogSeconds),
                  AnimationClip::Swing("JogRightArm", kLineArm, x, v.jogLegDegrees, v.jogSeconds)});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("run", AnimatorParameterType::Bool)
      .AddState("Stand", nullptr)
      .AddState("jog_fwd", jog);
  // Both transitions test the same bool in opposite senses, so each value of "run" suits exactly
  // one state.
  controller->AddTransition("Stand", "jog_fwd", {{"run", ConditionMode::If}})
      .AddTransition("jog_fwd", "Stand", {{"run", ConditionMode::IfNot}});
  return controller;
}

void AddBody(GameObject& person, const GroundOpponentValues& v) {
  person.tag = "Opponent";
  auto* capsule = person.AddComponent<CapsuleCollider>();
  // The centre sits at half the height so the capsule stands on the person's origin: 1.8 tall
  // gives a centre at 0.9.
  capsule->radius = v.capsuleRadius;
  capsule->height = v.height;
  capsule->center = glm::vec3(0, v.height * 0.5f, 0);
  person.AddComponent<Animator>(OpponentAnimator(v));
  auto* rig = person.AddComponent<RigBuilder>();
  // The negative angle about x brings a hanging arm forward and up: at 150 degrees, straight down
  // becomes roughly (0, 0.87, 0.5).
  rig->layers.push_back(RigLayer::HoldRotation(
      "HoldLine", kLineArm, glm::angleAxis(glm::radians(-v.lineArmRaiseDegrees), glm::vec3(1, 0, 0))));
}

NavMeshAgent* AddAgent(GameObject& person, const GroundOpponentValues& v) {
  auto* agent = person.AddComponent<NavMeshAgent>();
  agent->speed = v.runSpeed;
  agent->acceleration = v.acceleration;
  agent->updateRotation = false;  // the opponent keeps facing its kite, also on the run
  return agent;
}

/// The kite it carries home: a small copy in the other hand, hidden until it has one.
GameObject* AddLootedKite(World& world, GameObject& person, const GroundOpponentValues& v) {
  GameObject* looted = ArtKit::Get().FindTemplate("Kite")(world);
  looted->name = "LootedKite";
  looted->transform().SetParent(person.transform().Find(kCarryHand), false);
  looted->transform().SetLocalScale(glm::vec3(v.lootedKiteScale));
  looted->SetActive(false);
  return looted;
}

// Relies on the face being the kite's first child; gives null when there is no child or it has no
// renderer.
MeshRenderer* FaceOf(GameObject& kite) {
  Transform* face = kite.transform().GetChild(0);
  return face ? face->gameObject().GetComponent<MeshRenderer>() : nullptr;
}
}  // namespace

// The activator switches its first child: a still holder with the opponent, its relaunch point and
// its kite under it. The kite hangs from the holder, not from the opponent, so the opponent's turn
// toward its kite never carries the kite around with it.
GroundOpponent BuildGroundOpponent(World& world, int number, const GroundOpponentValues& v, const glm::vec3& post,
                                   const glm::vec3& heading) {
  const std::string n = std::to_string(number);
  GroundOpponent made;
  auto build = [&](World& w) {
    GameObject* root = w.CreateObject("OpponentPost" + n);
    made.activator = root->AddComponent<OpponentActivator>();
    made.activator->minDistance = v.activatorDistance;
    // Must remain the root's first child, since that is what the activator switches; the activator
    // itself sits on the root, outside what it turns off.
    GameObject* group = w.CreateObject("OpponentGroup" + n, &root->transform());

    GameObject* person = characters::BuildPerson(w, PersonLook::Variant(v.look + number), "Opponent" + n);
    person->transform().SetParent(&group->transform(), false);
    // Has to precede the controller's wiring, which looks up the Animator added here.
    AddBody(*person, v);
    made.opponent = person;
    made.agent = AddAgent(*person, v);
    made.controller = person->AddComponent<OpponentController>();
    made.controller->turnSpeed = v.turnSpeed;
    made.controller->OpponentAnimator = person->GetComponent<Animator>();
    GameObject* looted = AddLootedKite(w, *person, v);
    made.controller->LootedKiteToShow = looted;

    GameObject* ropePoint = w.CreateObject("RopePoint" + n, &group->transform());
    ropePoint->transform().SetLocalPosition(v.kiteStart);
    made.spawner = ropePoint->AddComponent<KitesSpawner>();
    made.spawner->PositionTras = v.kiteStart;

    OpponentKiteLinks links;
    links.flyingTarget = person;
    links.hand = &person->transform().Find(kHand)->gameObject();
    links.ropePoint = ropePoint;
    links.cutKite = CutKiteTemplate(v.cutKite);
    links.lootedKite = FaceOf(*looted);
    // The kite is built at a world position, so the offset is turned by the heading here, whereas
    // the rope point takes it as a local one. Heading (1, 0, 0) turns (0, 24, 20) into (20, 24,
    // 0).
    const glm::vec3 start = LookRotationOr(heading, glm::quat(1, 0, 0, 0)) * v.kiteStart;
    made.kite = BuildOpponentKite(w, "OpponentKite" + n, v.kite, links, post + start, heading);
    made.kite.kite->transform().SetParent(&group->transform(), true);
    made.spawner->KiteToSpawn = made.kite.kite;
    made.controller->TargetKite = made.kite.kite;
    return root;
  };
  // The build function writes to the result by reference, so its pointers are filled only once
  // this call has run it.
  world.Instantiate(build, post, LookRotationOr(heading, glm::quat(1, 0, 0, 0)));
  return made;
}

}  // namespace kf
