/*
 * Assembles the player's kite under a holder at the character's hand: the body and its picture,
 * the line, the flight controls and the launch animation. BuildPlayerKite makes the points first,
 * then the line, then the flight, because each step stores references to what came before; line
 * and flight end up pointing at each other. The strength bar and the hold buttons are attached
 * afterwards by separate calls, once the interface exists.
 */
#include "scenes/PlayerKiteBuilder.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/character/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UI.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerHealth.h"
#include "kite/PlayerRope.h"
#include "kite/RopeSegments.h"
#include "render/ArtKit.h"

namespace kf {
namespace {
GameObject* Point(World& world, const std::string& name, GameObject& parent, const glm::vec3& local) {
  GameObject* point = world.CreateObject(name, &parent.transform());
  point->transform().SetLocalPosition(local);
  return point;
}

// The kite's frame: +z forward (away from the player), its face toward the player; the picture
// point is its first child and the caught kites' holder its second.
GameObject* BuildKiteBody(World& world, GameObject& holder, const PlayerKiteValues& v, GameObject*& picture) {
  GameObject* kite = world.CreateObject("PlayerKite", &holder.transform());
  kite->tag = "PlayerKite";
  // World rotation, not local: the kite is built facing world +z whatever the character's heading.
  kite->transform().SetRotation(glm::quat(1, 0, 0, 0));
  picture = Point(world, "KitePoint", *kite, glm::vec3(0.0f));
  // This scale multiplies the model's own below, so a modelScale of 2 shows the kite at 1.
  picture->transform().SetLocalScale(glm::vec3(0.5f));
  GameObject* model = ArtKit::Get().FindTemplate("Kite")(world);
  model->transform().SetParent(&picture->transform(), false);
  model->transform().SetLocalScale(glm::vec3(v.modelScale));
  // Must stay the second child made here, since BuildPlayerKite fetches it with GetChild(1);
  // points added later come after it.
  Point(world, "CaughtKiteTrans", *kite, glm::vec3(0.0f, -0.6f, 0.0f));
  auto* body = kite->AddComponent<Rigidbody>();
  // Kinematic and without gravity, so forces do not move the kite; its position is set by the
  // launch clip and the flight code.
  body->isKinematic = true;
  body->useGravity = false;
  kite->AddComponent<BoxCollider>()->size = v.bodySize;
  return kite;
}

std::vector<MaterialPtr> ThreadMaterials(const PlayerKiteValues& v) {
  std::vector<MaterialPtr> materials;
  for (const glm::vec4& colour : v.threadColours) materials.push_back(ArtKit::Get().SharedMaterial(colour));
  return materials;
}

// Needs the kite, the rope point and the line already set in `built`, as it stores them in the
// flight controls. The two turning pivots are children of the kite, so they move and turn with it.
void SetUpFlight(HelicopterController& flight, const PlayerKiteValues& v, PlayerKite& built, GameObject& picture) {
  auto* sound = built.kite->AddComponent<AudioSource>();
  sound->loop = true;
  sound->playOnAwake = false;
  flight.KiteSound = sound;
  flight.KiteSoundClips = {Synth::Clip("whoosh"), Synth::Clip("flute")};
  flight.MaxTurnForce = v.MaxTurnForce;
  flight.MinTurnForce = v.MinTurnForce;
  flight.RopePoint = built.ropePoint;
  flight.KitePoint = &picture;
  flight.minRopeDistance = v.minRopeDistance;
  flight.MaxRopeDistance = v.MaxRopeDistance;
  flight.speed = v.speed;
  flight.dheelSpeed = v.dheelSpeed;
  flight.RotationPointRight = Point(built.kite->world(), "RotationPointRight", *built.kite, v.rightPivot);
  flight.RotationPoinLeft = Point(built.kite->world(), "RotationPoinLeft", *built.kite, v.leftPivot);
  flight.RopeScript = built.line;
}

/// The launch on the kite's parent: the kite climbs from the hand to where it starts flying. The
/// launch switches it on and its end off (the kite flies itself from there); every launch plays
/// it from the start.
void AddLaunch(GameObject& holder, const PlayerKiteValues& v) {
  auto rise = std::make_shared<AnimationClip>();
  rise->name = "KiteLaunch";
  rise->length = v.launchSeconds;
  rise->loop = false;
  const glm::vec3 from = v.launchFrom, to = v.start;
  const float length = v.launchSeconds;
  // The values are captured by copy because the clip outlives this call. `root` is the holder, and
  // the kite is found by the name BuildKiteBody gives it, so renaming one without the other leaves
  // the launch doing nothing.
  rise->pose = [from, to, length](GameObject& root, float seconds) {
    Transform* kite = root.transform().Find("PlayerKite");
    if (!kite) return;
    // launchSeconds has to be above zero, as it divides here; times past the end hold the final
    // pose.
    const float u = glm::clamp(seconds / length, 0.0f, 1.0f);
    // Fast at first, then slowing to a stop: halfway through the time, u = 0.5 gives 1 - 0.25 =
    // 0.75 of the way up.
    kite->SetLocalPosition(glm::mix(from, to, 1.0f - (1.0f - u) * (1.0f - u)));
    kite->SetLocalRotation(glm::quat(1, 0, 0, 0));
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("KiteLaunch", rise);
  auto* launch = holder.AddComponent<Animator>(controller);
  launch->keepStateOnDisable = false;
  // Off until a launch is wanted; left on, it would move the kite as soon as the scene runs.
  launch->SetEnabled(false);
}
}  // namespace

PlayerKite BuildPlayerKite(World& world, const PlayerCharacter& player, const PlayerKiteValues& values) {
  rope::KeepLinesApart(world.System<Physics>());
  PlayerKite built;
  // Without a character nothing is built, and the caller gets the struct as it was default made.
  if (!player.character) return built;
  GameObject& character = *player.character;
  built.holder = Point(world, "KiteHolder", character, values.hand);
  built.holder->transform().SetRotation(glm::quat(1, 0, 0, 0));
  built.ropePoint = Point(world, "RopePoint", *built.holder, glm::vec3(0.0f));
  built.playerPoint = Point(world, "PlayerPoint", *built.holder, glm::vec3(0.0f));
  built.playerPoint->tag = "PlayerPoint";

  GameObject* picture = nullptr;
  built.kite = BuildKiteBody(world, *built.holder, values, picture);
  // The holder's rotation was just reset, so for an unscaled character this is the very place
  // where the launch clip ends, and flight takes over without a jump.
  built.kite->transform().SetPosition(built.ropePoint->transform().position() + values.start);

  built.line = built.kite->AddComponent<PlayerRope>();
  built.line->ThreadMaterial = ThreadMaterials(values);
  built.line->radius = values.lineRadius;
  built.line->cubeMesh = ArtKit::Get().FindMesh("box");
  built.line->points = {Point(world, "Bridle", *built.kite, values.bridle)};
  built.line->CaughtKiteTrans = &built.kite->transform().GetChild(1)->gameObject();
  built.line->tpsBasicBeScript = player.controller;

  built.flight = built.kite->AddComponent<HelicopterController>();
  SetUpFlight(*built.flight, values, built, *picture);
  // The line is made before the flight, so its link back can only be set now.
  built.line->HeliScript = built.flight;
  AddLaunch(*built.holder, values);
  return built;
}

// The health goes on `host` when one is given, otherwise on the bar's own object. A kite built
// without a character has no line, and then the bar is simply not linked to one.
PlayerHealth* AddStrengthBar(PlayerKite& kite, Slider& bar, GameObject* host) {
  auto* health = (host ? *host : bar.gameObject()).AddComponent<PlayerHealth>();
  health->healthSlider = &bar;
  if (kite.line) kite.line->playerHealth = health;
  return health;
}

// Missing buttons are skipped. Handlers are added to those a button already has, so connecting the
// same button twice would call the control twice for each change.
void ConnectKiteControls(HelicopterController& flight, HoldButton* moveCheck, HoldButton* dheel, HoldButton* kheench) {
  Ref<HelicopterController> target(&flight);
  auto connect = [&target](HoldButton* button, void (HelicopterController::*control)(bool)) {
    if (!button) return;
    // `target` is copied into the stored handler, which outlives this function, and is checked on
    // each call in case the flight controls are gone by then.
    button->onHold.push_back([target, control](bool held) {
      if (target) (target.get()->*control)(held);
    });
  };
  connect(moveCheck, &HelicopterController::MoveCheck);
  connect(dheel, &HelicopterController::Dheel);
  connect(kheench, &HelicopterController::Kheench);
}

}  // namespace kf
