/*
 * Places one dog at each home post and gives it a body to collide with, a navigation agent, a
 * voice, an animator and the controller that drives it. BuildPets makes a marker for the home,
 * then builds the dog in a single instantiation, where AddPet attaches the components. The
 * animator holds two looping poses, sitting and trotting, each combined from small clips that
 * address the dog's parts by path. One flag, "walk", switches between them; nothing here sets it.
 * The dog's size, already scaled, runs through model, collider and clips alike.
 */
#include "scenes/PetBuilder.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "pets/PetController.h"
#include "render/ArtKit.h"
#include "render/Characters.h"

namespace kf {
namespace {
const glm::vec3 kAcross(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Paths from the dog's root, left leg before right in both lists. Trot picks its diagonal pairs by
// these positions.
const char* const kFrontLegs[] = {"Body/FrontLeftLeg", "Body/FrontRightLeg"};
const char* const kBackLegs[] = {"Body/BackLeftLeg", "Body/BackRightLeg"};

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), kAcross); }

/// The trot: diagonal pairs of legs swing together, the body bobs, the tail wags. Everything the
/// sitting pose moves is put back upright.
std::shared_ptr<const AnimationClip> Trot(const PetValues& v, float bodyHeight) {
  // Opposite signs put the two diagonal pairs half a swing apart. The body and head run at half
  // the period, once for each pair's step: a stride of 0.6 seconds gives a bob every 0.3.
  const float leg = v.trotLegDegrees, stride = v.trotSeconds;
  return AnimationClip::Combine(
      "Trot", {AnimationClip::Swing("TrotFrontLeft", kFrontLegs[0], kAcross, leg, stride),
               AnimationClip::Swing("TrotBackRight", kBackLegs[1], kAcross, leg, stride),
               AnimationClip::Swing("TrotFrontRight", kFrontLegs[1], kAcross, -leg, stride),
               AnimationClip::Swing("TrotBackLeft", kBackLegs[0], kAcross, -leg, stride),
               AnimationClip::Swing("TrotLean", "Body", kAcross, 2.0f, stride * 0.5f),
               AnimationClip::Bounce("TrotBob", "Body", 0.03f, stride * 0.5f, true, {0.0f, bodyHeight, 0.0f}),
               AnimationClip::Swing("TrotHead", "Body/Head", kAcross, 4.0f, stride * 0.5f),
               AnimationClip::Swing("TrotTail", "Body/Tail", kUp, v.tailWagDegrees, v.tailWagSeconds)});
}

/// Sitting: the body leans back on its haunches, the head level, the tail wagging slowly.
std::shared_ptr<const AnimationClip> Sit(const PetValues& v, float size) {
  // Head and legs are children of the body and inherit its lean, so they are turned back by the
  // same angle: with a lean of 30 the body is at -30 and the head at -30 + 30 = 0. Clips with a
  // swing or bounce of 0 just hold a pose.
  const float lean = v.sitLeanDegrees;
  std::vector<std::shared_ptr<const AnimationClip>> parts = {
      AnimationClip::Swing("SitLean", "Body", kAcross, 0.0f, 1.0f, true, AboutX(-lean)),
      AnimationClip::Bounce("SitLow", "Body", 0.0f, 1.0f, true, {0.0f, v.sitBodyHeight * size, 0.0f}),
      AnimationClip::Swing("SitHead", "Body/Head", kUp, 10.0f, 3.2f, true, AboutX(lean)),
      AnimationClip::Swing("SitTail", "Body/Tail", kUp, v.tailWagDegrees * 0.6f, v.tailWagSeconds * 2.0f)};
  for (const char* legPath : kFrontLegs)
    parts.push_back(AnimationClip::Swing(std::string("Sit") + legPath, legPath, kAcross, 0.0f, 1.0f, true, AboutX(lean)));
  // The back legs are not turned back but folded further, on top of the body's lean.
  for (const char* legPath : kBackLegs)
    parts.push_back(AnimationClip::Swing(std::string("Sit") + legPath, legPath, kAcross, 0.0f, 1.0f, true,
                                         AboutX(-v.sitBackLegDegrees)));
  return AnimationClip::Combine("Sit", std::move(parts));
}

/// Sits until "walk", trots while it holds.
std::shared_ptr<const AnimatorController> DogAnimator(const PetValues& v, float size) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("walk", AnimatorParameterType::Bool)
      .AddState("Sit", Sit(v, size))
      .AddState("Trot", Trot(v, 0.42f * size));
  // The two conditions are exact opposites, so the flag alone decides the state.
  controller->AddTransition("Sit", "Trot", {{"walk", ConditionMode::If}})
      .AddTransition("Trot", "Sit", {{"walk", ConditionMode::IfNot}});
  return controller;
}

/// The kite in the mouth: a small kite held across the jaws by its spar, as a dog carries a stick,
/// its face forward and its tail hanging off one side. Hidden until the dog has one.
GameObject* MouthKite(World& world, GameObject& dog, const PetValues& v) {
  GameObject* kite = ArtKit::Get().FindTemplate("Kite")(world);
  kite->name = "PetKiteInMouth";
  // Parented without keeping its world pose: the position, angles and scale below are in the
  // mouth's frame, and the kite follows the head as it swings.
  kite->transform().SetParent(dog.transform().Find("Body/Head/Mouth"), false);
  kite->transform().SetLocalPosition({0.15f, -0.02f, 0.03f});
  kite->transform().SetLocalEulerAngles({0.0f, 0.0f, 80.0f});
  kite->transform().SetLocalScale(glm::vec3(v.mouthKiteScale));
  kite->SetActive(false);
  return kite;
}

PetController* AddPet(World& world, GameObject& dog, const DogLook& look, const PetValues& v) {
  dog.tag = "Pet";
  auto* box = dog.AddComponent<BoxCollider>();
  // The centre is half the height up, so the box stands on the dog's origin: a height of 0.8 at
  // size 1.5 gives 1.2, centred at 0.6.
  box->size = v.boxSize * look.size;
  box->center = {0.0f, box->size.y * 0.5f, 0.0f};
  auto* agent = dog.AddComponent<NavMeshAgent>();
  agent->speed = v.speed;
  agent->acceleration = v.acceleration;
  agent->angularSpeed = v.angularSpeed;
  agent->stoppingDistance = v.stopDistance;
  dog.AddComponent<Animator>(DogAnimator(v, look.size));
  auto* voice = dog.AddComponent<AudioSource>();
  voice->playOnAwake = false;
  voice->volume = v.barkVolume;
  auto* pet = dog.AddComponent<PetController>();
  pet->SoundClips = {Synth::Clip("bark"), Synth::Clip("bark_far")};
  pet->PetKiteInMouth = MouthKite(world, dog, v);
  pet->AnimSpeed = v.animSpeed;
  // The agent gets the same distance above; keep the two equal so that both agree on when the dog
  // has arrived.
  pet->StopDistance = v.stopDistance;
  return pet;
}
}  // namespace

BuiltPets BuildPets(World& world, const std::vector<Post>& homes, const PetValues& v, GameObject* player) {
  BuiltPets built;
  for (size_t i = 0; i < homes.size(); ++i) {
    const Post& home = homes[i];
    const int number = static_cast<int>(i);
    // A separate object, so the home stays put while the dog walks about.
    GameObject* spot = world.CreateObject("PetHome" + std::to_string(number));
    spot->transform().SetPosition(home.position);
    // Instantiate returns just the dog, so the callback passes the controller out through this
    // variable.
    PetController* controller = nullptr;
    auto build = [&](World& w) {
      DogLook look = DogLook::Variant(number);
      // Scaled before anything is built, because BuildDog and AddPet both read the size: 0.9 at a
      // scale of 1.5 makes 1.35 for both.
      look.size *= v.scale;
      GameObject* dog = characters::BuildDog(w, look, "Pets[" + std::to_string(number) + "]");
      controller = AddPet(w, *dog, look, v);
      controller->Target = player;
      controller->PetHomePosition = spot;
      return dog;
    };
    GameObject* dog = world.Instantiate(build, home.position, EulerToQuat({0.0f, home.facing, 0.0f}));
    built.pets.push_back(dog);
    // Both lists grow together, so index i means the same dog in each and the post `homes[i]`.
    built.controllers.push_back(controller);
  }
  return built;
}

}  // namespace kf
