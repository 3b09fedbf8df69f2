#pragma once
// Gives an opponent kite a random face each time it takes to the sky, and shows the same face on
// the ground opponent's looted-kite display, so the opponent later carries home the kite it lost.
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"

namespace kf {

class RandomKites : public Component {
 public:
  /// The faces to choose from.
  std::vector<TexturePtr> Kites;
  /// The ground opponent's display of the kite it has looted.
  Ref<MeshRenderer> LootedKite;

  void OnEnable() override;
};

}  // namespace kf
