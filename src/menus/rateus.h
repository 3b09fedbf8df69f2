#pragma once
// The rate-the-game prompt's stars: one to three stars offer to send the rating, four or five
// offer the game's page in the store.
#include <vector>

#include "engine/scene/Component.h"

namespace kf {

class rateus : public Component {
 public:
  /// The five star images, index 0 = one star.
  std::vector<Ref<GameObject>> Stars;
  /// Opens the store page.
  Ref<GameObject> RateButton;
  /// Only thanks the player.
  Ref<GameObject> SubmitButton;
  Ref<GameObject> ThankYouPanel;

  /// A star button: `nmbr` 0 for one star up to 4 for five.
  void Rating(int nmbr);
  void SubmitLessRating();
  void RateHighRating();
};

}  // namespace kf
