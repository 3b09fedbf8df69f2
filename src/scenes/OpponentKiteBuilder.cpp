#include "scenes/OpponentKiteBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Random.h"
#include "kite/EnemyRope.h"
#include "kite/RopeSegments.h"
#include "opponents/OpponentKiteController.h"
#include "opponents/RandomKites.h"
#include "render/ArtKit.h"

namespace kf {
namespace {
// The art kit's kite stands in the xy plane with its nose up (+y) and its face toward -z. A kite
// flies nose first, so its parts are turned to put the nose along the object's +z and the face
// down toward -y, where the people who watch it stand.
const glm::quat kNoseForward = glm::quat_cast(glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
const char* const kTails[] = {"RedTail", "YellowTail", "BlackTail", "BlueTail"};

// One tail flies, chosen at random; the flutter swings it in the kite's plane.
std::shared_ptr<const AnimatorController> ShowOneTail(GameObject& kite, const OpponentKiteValues& v) {
  const std::string tail = kTails[Random::Range(0, 4)];
  for (const char* name : kTails)
    if (Transform* part = kite.transform().Find(name)) part->gameObject().SetActive(tail == name);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Fly", AnimationClip::Swing("Flutter", tail, glm::vec3(0, 0, 1), v.tailSwingDegrees,
                                                   v.tailSwingSeconds, true, kNoseForward));
  return controller;
}

std::vector<TexturePtr> AllFaces() {
  std::vector<TexturePtr> faces;
  for (int i = 0; i < ArtKit::kKiteCount; ++i) faces.push_back(ArtKit::Get().KiteTexture(i));
  return faces;
}
}  // namespace

void SetUpPilot(OpponentKiteController& pilot, const OpponentKiteValues& v, GameObject* flyingTarget) {
  pilot.idleSpeed = v.idleSpeed;
  pilot.turnSpeed = v.turnSpeed;
  pilot.switchSeconds = v.switchSeconds;
  pilot.idleRatio = v.idleRatio;
  pilot.animSpeedMinMax = v.animSpeedMinMax;
  pilot.moveSpeedMinMax = v.moveSpeedMinMax;
  pilot.changeAnimEveryFromTo = v.changeAnimEveryFromTo;
  pilot.changeTargetEveryFromTo = v.changeTargetEveryFromTo;
  pilot.radiusMinMax = v.radiusMinMax;
  pilot.yMinMax = v.yMinMax;
  pilot.delayStart = v.delayStart;
  pilot.flyingTarget = flyingTarget;
}

// Everything is built inside one instantiation, so the components wake together once the kite is
// complete (the face picks from a filled list, the pilot finds its body).
OpponentKite BuildOpponentKite(World& world, const std::string& name, const OpponentKiteValues& values,
                               const OpponentKiteLinks& links, const glm::vec3& position, const glm::vec3& heading) {
  rope::KeepLinesApart(world.System<Physics>());
  OpponentKite built;
  auto build = [&](World& w) {
    ArtKit& kit = ArtKit::Get();
    GameObject* kite = kit.FindTemplate("Kite")(w);
    kite->name = name;
    for (Transform* part : kite->transform().children()) part->SetLocalRotation(kNoseForward);
    built.kite = kite;
    // The first child is the face: the picture the cut copies onto the falling kite.
    built.face = kite->transform().GetChild(0)->gameObject().AddComponent<RandomKites>();
    built.face->Kites = AllFaces();
    built.face->LootedKite = links.lootedKite;

    // The pilot sets the velocity and the turn; nothing else pushes or turns the kite.
    auto* body = kite->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 0.0f;
    body->freezeRotation = true;
    kite->AddComponent<Animator>(ShowOneTail(*kite, values));
    built.controller = kite->AddComponent<OpponentKiteController>();
    SetUpPilot(*built.controller, values, links.flyingTarget);

    GameObject* bridle = w.CreateObject("Bridle", &kite->transform());
    bridle->transform().SetLocalPosition(values.bridlePoint);
    built.rope = kite->AddComponent<EnemyRope>();
    built.rope->lineMat = kit.SharedMaterial(values.lineColor);
    built.rope->cubeMesh = kit.FindMesh("box");
    built.rope->points = {bridle};
    built.rope->mainPoint = links.hand;
    built.rope->RopePoint = links.ropePoint;
    built.rope->CuttedKiteTemplate = links.cutKite;
    return kite;
  };
  world.Instantiate(build, position, LookRotationOr(heading, glm::quat(1, 0, 0, 0)));
  return built;
}

}  // namespace kf
