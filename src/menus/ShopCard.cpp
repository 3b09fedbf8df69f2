/*
 * Paints catalogue entries by availability and choice, which ShowChoice works out for each button
 * and hands to its card.
 */
#include "menus/ShopCard.h"

#include "engine/scene/GameObject.h"
#include "menus/MenuTexts.h"

namespace kf {

void ShopCard::Show(bool available, bool chosen) {
  // Chosen is tested first, so the entry in use looks chosen even if its button is greyed.
  if (face) face->color = chosen ? kChosenFace : available ? kOwnedFace : kLockedFace;
  if (!state) return;
  state->text = chosen ? MenuText("InUse") : available ? MenuText("TapToUse") : "";
  state->color = chosen ? kChosenText : kOwnedText;
}

void ShowChoice(const std::vector<Ref<Button>>& entries, int chosen) {
  for (size_t i = 0; i < entries.size(); ++i) {
    Button* entry = entries[i].get();
    if (!entry) continue;
    if (auto* card = entry->GetComponent<ShopCard>())
      card->Show(entry->interactable, static_cast<int>(i) == chosen);
  }
}

}  // namespace kf
