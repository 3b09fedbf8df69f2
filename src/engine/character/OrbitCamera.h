#pragma once
// A camera that follows a character and orbits it: drags across the view (Input::GetViewDrag,
// fingers or the mouse) turn it about the character and tilt it up and down between two limits.
// It looks along its own heading from a pivot above the character, so "forward" for the walking
// axes is where the camera faces. It never sinks into walls or the ground: a sphere swept from the
// character's head to the pivot and on to the camera pulls it in front of whatever is in the way,
// and it eases back out once the way is clear.
//
// Offsets: `pivotOffset` (from the character's feet, turned with the camera's heading) and
// `camOffset` (from the pivot, turned with the camera's heading and tilt) are the defaults. The
// camera eases toward `targetPivotOffset` and `targetCamOffset`; while `customOffset` is false
// the targets are kept at the defaults, so a behaviour that wants another view sets the flag and
// the targets, and gives the view back by clearing the flag.
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace kf {

class MeshRenderer;

class OrbitCamera : public Component {
 public:
  /// The character followed (the controller sets it).
  Ref<GameObject> target;

  glm::vec3 pivotOffset{0.0f, 1.3f, 0.0f};
  glm::vec3 camOffset{0.5f, 0.55f, -4.6f};
  glm::vec3 targetPivotOffset{0.0f, 1.3f, 0.0f};
  glm::vec3 targetCamOffset{0.5f, 0.55f, -4.6f};
  bool customOffset = false;

  /// Tilt limits in degrees: positive looks down on the character from above, negative up at the sky.
  float maxVerticalAngle = 40.0f;
  float minVerticalAngle = -35.0f;
  /// Degrees turned by a drag of one screen height, across and up-down.
  float horizontalSensitivity = 170.0f;
  float verticalSensitivity = 110.0f;
  /// How quickly the offsets reach their targets (per second).
  float offsetSmoothing = 8.0f;
  /// The camera's room to the walls: the radius of the swept sphere.
  float collisionRadius = 0.25f;
  /// How fast the camera eases back out once nothing is in the way, metres per second.
  float returnSpeed = 4.0f;
  /// Layers that block the camera.
  int obstacleLayers = Physics::kAllLayers;
  /// A camera pulled in closer than this to the character (a wall right behind it) would look out
  /// from inside its body: the character's renderers are switched off until the camera is back.
  float hideTargetWithin = 0.45f;

  /// Heading (degrees about +y, 0 = looking along +z) and tilt.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  void SetAngles(float yawDegrees, float pitchDegrees);
  /// The camera's up in world space.
  glm::vec3 upDirection() const;
  /// The pivot the camera looks from, as placed last.
  glm::vec3 pivot() const { return pivot_; }
  /// The tilt limit a behaviour may have changed goes back to what it was when the camera started.
  void ResetMaxVerticalAngle() { maxVerticalAngle = defaultMaxVerticalAngle_; }
  /// Puts the camera where it belongs at once: offsets at their targets, no easing out.
  void SnapToTarget();

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  glm::quat Heading() const;
  glm::quat Orientation() const;
  void EaseOffsets(float dt);
  /// Places the pivot and the camera; `ease` lets the camera's distance return gradually.
  void Place(float dt, bool ease);
  /// How far from `from` toward `to` is clear of obstacles, for the camera's sphere.
  float ClearDistance(const glm::vec3& from, const glm::vec3& to) const;
  /// Hides the character while the camera is inside it, shows it again once it is not.
  void ShowTarget(bool shown);

  float yaw_ = 0.0f, pitch_ = 10.0f;
  float defaultMaxVerticalAngle_ = 40.0f;
  glm::vec3 pivotNow_{0.0f}, camNow_{0.0f};
  glm::vec3 pivot_{0.0f};
  float shownDistance_ = -1.0f;  // from the pivot; < 0 before the first placement
  std::vector<Ref<MeshRenderer>> hidden_;  // the character's renderers this camera switched off
};

}  // namespace kf
