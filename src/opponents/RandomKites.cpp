#include "opponents/RandomKites.h"

#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "render/ArtKit.h"

namespace kf {
namespace {
// Faces are shown with the kit's shared material of the picture, so kites with one face draw
// together; the display keeps its colour.
void ShowFace(MeshRenderer& display, const TexturePtr& face) {
  const MaterialPtr& current = display.sharedMaterial();
  display.SetSharedMaterial(ArtKit::Get().SharedMaterial(current ? current->color : glm::vec4(1.0f), face));
}
}  // namespace

void RandomKites::OnEnable() {
  if (Kites.empty()) {
    Log::Error(Str("RandomKites on ", gameObject().name, ": no kite faces to choose from"));
    return;
  }
  const TexturePtr& face = Kites[static_cast<size_t>(Random::Range(0, static_cast<int>(Kites.size())))];
  if (auto* own = GetComponent<MeshRenderer>())
    ShowFace(*own, face);
  else
    Log::Error(Str("RandomKites on ", gameObject().name, ": no image display to show the face on"));
  if (LootedKite) ShowFace(*LootedKite, face);
}

}  // namespace kf
