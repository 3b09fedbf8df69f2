/*
 * Dresses a kite from the saved profile each time the component is enabled: the chosen picture
 * goes on the face's material and one of four tails is switched on. Both come from one clamped
 * index, so picture and tail agree. A kite that is not the player's only records the choice.
 */
#include "kite/KiteTextures.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "engine/scene/GameObject.h"
#include "render/ArtKit.h"

namespace kf {

KiteTextures::Tail KiteTextures::TailFor(int kite) {
  switch (kite) {
    case 0: case 1: case 2: case 14: case 21: case 23:
      return Tail::Red;
    case 3: case 5: case 7: case 8: case 11: case 16: case 34:
      return Tail::Yellow;
    case 4: case 17: case 22: case 29: case 32:
      return Tail::Blue;
    default:
      return Tail::Black;
  }
}

void KiteTextures::OnEnable() { UpdateKiteTexute(); }

void KiteTextures::UpdateKiteTexute() {
  const PlayerData& record = PlayerDataManager::Record();
  selectedKiteTex = record.KiteTexture;
  if (!isPlayerTex) return;
  // Read clamped, never rewritten: a profile from elsewhere keeps its value.
  const int kite = std::clamp(selectedKiteTex, 0, std::max(0, static_cast<int>(kiteTextures.size()) - 1));
  if (kiteFace && !kiteTextures.empty() && kiteTextures[static_cast<size_t>(kite)])
    kiteFace->SetSharedMaterial(ArtKit::Get().SharedMaterial(glm::vec4(1.0f), kiteTextures[static_cast<size_t>(kite)]));
  // The clamped index picks the tail: with ten pictures a saved 34 becomes 9, which gives Black
  // and not the Yellow of 34.
  const Tail shown = TailFor(kite);
  const std::pair<Ref<GameObject>*, Tail> tails[] = {
      {&RedTail, Tail::Red}, {&YellowTail, Tail::Yellow}, {&BlackTail, Tail::Black}, {&BlueTail, Tail::Blue}};
  for (const auto& [tail, colour] : tails)
    if (*tail) (*tail)->SetActive(!record.KiteTail && colour == shown);
}

}  // namespace kf
