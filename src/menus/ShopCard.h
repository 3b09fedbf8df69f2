#pragma once
// The look of one catalogue entry beyond its lock: the card's face and the line under its picture
// say whether the item is the one in use, one the player may switch to, or still locked.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class ShopCard : public Component {
 public:
  static constexpr glm::vec4 kLockedFace{0.93f, 0.9f, 0.86f, 1.0f};
  static constexpr glm::vec4 kOwnedFace{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kChosenFace{0.8f, 0.95f, 0.78f, 1.0f};
  static constexpr glm::vec4 kChosenText{0.13f, 0.55f, 0.22f, 1.0f};
  static constexpr glm::vec4 kOwnedText{0.36f, 0.33f, 0.4f, 1.0f};

  Ref<Panel> face;
  /// Empty while locked (the lock overlay's price lies there), then "Tap to use" or "In use".
  Ref<Text> state;

  void Show(bool available, bool chosen);
};

/// Shows every entry of a catalogue (the objects of its select buttons) with `chosen` in use; an
/// entry is available when its button takes touches.
void ShowChoice(const std::vector<Ref<Button>>& entries, int chosen);

}  // namespace kf
