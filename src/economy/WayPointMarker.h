#pragma once
// Markers on the screen for places in the world: each marker (an image with a world anchor that
// pins it to the screen edge toward its place while the place is off screen) shows, in the text
// that is its first child, how far the marker's own object (the player) is from the place, in
// whole metres: "37m".
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class WayPointMarker : public Component {
 public:
  /// One marker each; its first child is the distance text.
  std::vector<Ref<Image>> img;
  /// The places, and what is added to each to place its marker (above a roof, over a sign).
  std::vector<glm::vec3> target;
  std::vector<glm::vec3> offset;

  /// "37m" for a distance of 37.8.
  static std::string DistanceText(float metres);

  void LateUpdate() override;

 private:
  std::vector<int> shownMetres_;
};

}  // namespace kf
