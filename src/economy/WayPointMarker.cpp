/*
 * Each frame moves the anchors to their targets and rewrites a label only when its whole metre
 * changes.
 */
#include "economy/WayPointMarker.h"

#include <string>

#include "engine/ui/WorldAnchor.h"

namespace kf {

std::string WayPointMarker::DistanceText(float metres) { return std::to_string(static_cast<int>(metres)) + "m"; }

void WayPointMarker::LateUpdate() {
  // New entries start at -1, which no distance gives, so a new marker's text is written at once.
  shownMetres_.resize(img.size(), -1);
  const glm::vec3 from = transform().position();
  // Stops at the shorter list; a marker without a target is left as it is.
  for (size_t i = 0; i < img.size() && i < target.size(); ++i) {
    Image* marker = img[i].get();
    if (!marker) continue;
    if (auto* anchor = marker->GetComponent<WorldAnchor>()) {
      anchor->worldPosition = target[i];
      anchor->worldOffset = i < offset.size() ? offset[i] : glm::vec3(0.0f);
    }
    const float metres = glm::distance(from, target[i]);
    if (static_cast<int>(metres) == shownMetres_[i]) continue;  // the text changes only with the metre
    shownMetres_[i] = static_cast<int>(metres);
    Transform* child = marker->transform().GetChild(0);
    if (Text* label = child ? child->gameObject().GetComponent<Text>() : nullptr) label->text = DistanceText(metres);
  }
}

}  // namespace kf
