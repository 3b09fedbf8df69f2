/*
 * Builds a cut kite as two levels: a bare root and, as its first child, a body that carries the
 * physics, tumble, sound and DestroyCutKite, with the kite's picture beneath it. CutKiteTemplate
 * wraps this in a function that makes a new kite on each call. The two lookups walk the same
 * hierarchy back down, by child position and by the picture's name, so they depend on the order
 * and name set here.
 */
#include "scenes/CutKiteBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "opponents/DestroyCutKite.h"
#include "render/ArtKit.h"

namespace kf {
namespace {
// The art kit's kite stands in the xy plane, nose up; its first child is the face.
constexpr const char* kPicture = "Picture";

std::shared_ptr<const AnimatorController> Tumble(const CutKiteValues& v) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Fall", AnimationClip::Swing("Tumble", kPicture, glm::vec3(0, 1, 0), v.tumbleDegrees,
                                                    v.tumbleSeconds, true));
  return controller;
}

GameObject* BuildBody(World& world, const CutKiteValues& v, Transform& root) {
  GameObject* body = world.CreateObject("CutKiteBody", &root);
  GameObject* picture = ArtKit::Get().FindTemplate("Kite")(world);
  // The tumble clip and CutKiteFace both look the picture up by this name.
  picture->name = kPicture;
  picture->transform().SetParent(&body->transform(), false);

  auto* rigid = body->AddComponent<Rigidbody>();
  rigid->useGravity = false;
  rigid->drag = 0.0f;
  // Contacts cannot turn the body; the visible turning is the clip swinging the picture below it.
  rigid->freezeRotation = true;
  rigid->SetVelocity(v.driftVelocity);
  body->AddComponent<BoxCollider>()->size = v.boxSize;
  body->AddComponent<Animator>(Tumble(v));
  auto* source = body->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->volume = v.landingVolume;
  auto* cutKite = body->AddComponent<DestroyCutKite>();
  cutKite->GroundCollidClip = Synth::Clip("landing");
  return body;
}
}  // namespace

Template CutKiteTemplate(const CutKiteValues& values) {
  // The values are captured by copy, so the template may outlive the caller's struct.
  return [values](World& world) {
    GameObject* root = world.CreateObject("CutKite");
    BuildBody(world, values, root->transform());
    return root;
  };
}

GameObject* CutKiteBody(GameObject& root) {
  Transform* first = root.transform().GetChild(0);
  return first ? &first->gameObject() : nullptr;
}

MeshRenderer* CutKiteFace(GameObject& root) {
  GameObject* body = CutKiteBody(root);
  Transform* picture = body ? body->transform().Find(kPicture) : nullptr;
  Transform* face = picture ? picture->GetChild(0) : nullptr;
  return face ? face->gameObject().GetComponent<MeshRenderer>() : nullptr;
}

}  // namespace kf
