#pragma once
// Puts the chosen kite's picture on a kite and shows the one ribbon tail that goes with it
// (none when the player switched tails off).
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"

namespace kf {

class KiteTextures : public Component {
 public:
  enum class Tail { Red, Yellow, Black, Blue };

  /// This is the player's kite: only that one wears the profile's choice.
  bool isPlayerTex = false;
  /// The kite pictures, by kite index.
  std::vector<TexturePtr> kiteTextures;
  /// The kite index last applied.
  int32_t selectedKiteTex = 0;
  Ref<GameObject> RedTail, YellowTail, BlackTail, BlueTail;

  // --- the rest of this game's kite ---
  /// The face the picture is drawn on.
  Ref<MeshRenderer> kiteFace;

  /// The tail that goes with kite `kite`.
  static Tail TailFor(int kite);

  void OnEnable() override;
  /// Applies the profile's kite (clamped to the pictures there are) and its tail.
  void UpdateKiteTexute();
};

}  // namespace kf
