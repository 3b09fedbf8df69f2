#pragma once
// Puts the player's graphics quality on the running scene: at low the sun casts no shadows, the
// far scenery (the objects on kFarSceneryLayer) is not drawn and the 3D view is drawn at
// kLowRenderScale of the window's size; at high all of it as the scene was built. One per 3D
// scene, applied at its start and again whenever the quality changes.
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"

namespace kf {

class GraphicsQualityApplier : public Component {
 public:
  /// The layer of scenery a low quality leaves out: hills, the woods beyond the field.
  static constexpr int kFarSceneryLayer = 12;
  static constexpr float kLowRenderScale = 0.5f;

  /// Puts `root` and everything under it on the far-scenery layer.
  static void MarkFarScenery(GameObject& root);

  void Start() override;
  void Apply();

 private:
  /// What the scene was built with, taken the first time each light or camera is seen.
  struct LightAsBuilt {
    Ref<Light> light;
    bool shadows;
  };
  struct CameraAsBuilt {
    Ref<Camera> camera;
    uint32_t cullingMask;
  };
  std::vector<LightAsBuilt> lights_;
  std::vector<CameraAsBuilt> cameras_;
};

}  // namespace kf
