/*
 * Builds the pet shop's pop-up on a canvas of its own and fills in the PetShop component that runs
 * it. BuildPetShop puts the component on the zone, then lays out a row of tiles, and PetTile
 * appends each tile's widgets to the component's lists. Entry i of those lists belongs to pet i,
 * so the tiles have to be built in ascending order and each must add to every list. Presses return
 * to the component with the pet's number.
 */
#include "scenes/PetShopBuilder.h"

#include <string>

#include "kite/SPGameManager.h"
#include "menus/MenuTexts.h"
#include "menus/PetShop.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {

constexpr glm::vec2 kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1};
const glm::vec4 kShade{0.1f, 0.08f, 0.16f, 0.62f};
const glm::vec4 kChosen{0.27f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kAdFace{0.56f, 0.38f, 0.85f, 1.0f};
const glm::vec4 kTileFace{0.995f, 0.995f, 0.99f, 1.0f};  // just off the default white, which buttons draw in the accent colour

Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}

/// Pet `i`'s tile: its picture first, then the lock over it (a badge whose first child is the
/// level progress), its name and the mark of the chosen pet.
void PetTile(Panel& card, PetShop& shop, int i, float x, const PetShopValues& v) {
  const glm::vec2 size = v.tile;
  // The callback keeps its own copy of i, which ends with this call; shop refers to the component
  // on the zone, which outlasts it.
  Button* tile = ui::MakeButton(card, Str("UpdatePet(", i, ")"), "", kTop, {x, 150}, size,
                                [&shop, i] { shop.UpdatePet(i); });
  tile->color = kTileFace;
  tile->cornerRadius = 26;
  ui::MakeImage(*tile, Str("PetPicture[", i, "]"), Str("pet", i), kTop, {0, 14}, {176, 176});

  // Over the picture only: the name stays readable under it.
  Panel* lock = ui::MakePanel(*tile, Str("LockOverlays[", i, "]"), kTop, {0, 0}, {size.x, 204}, kShade);
  // The shade, the badge and the chosen mark take no presses, so they do not block the tile
  // beneath them.
  lock->raycastTarget = false;
  lock->cornerRadius = 26;
  Panel* badge = ui::MakePanel(*lock, Str("LockBadge[", i, "]"), kBottom, {0, -14}, {170, 60}, palette::kUiText);
  badge->raycastTarget = false;
  badge->cornerRadius = 30;
  Text* progress = Label(*badge, Str("ProgressTexts[", i, "]"), "", kCentre, {0, 0}, {150, 50}, 38, palette::kUiPanel);
  ui::MakeImage(*lock, Str("LockIcon[", i, "]"), "lock", kTop, {0, 14}, {80, 80});
  Label(*lock, Str("LockLevel[", i, "]"), MenuText("PetLevel"), kTop, {0, 96}, {170, 32}, 28, palette::kUiPanel);

  Label(*tile, Str("PetName[", i, "]"), MenuText(Str("Pet", i)), kTop, {0, 196}, {size.x - 20, 44}, 36,
        palette::kUiText);
  Panel* chosen = ui::MakePanel(*tile, Str("ChosenMarks[", i, "]"), kBottom, {0, -12}, {size.x - 40, 44}, kChosen);
  chosen->raycastTarget = false;
  chosen->cornerRadius = 22;
  Label(*chosen, Str("ChosenText[", i, "]"), MenuText("PetChosen"), kCentre, {0, 0}, {size.x - 60, 36}, 28,
        glm::vec4(1.0f));

  shop.PetButtons.push_back(tile);
  shop.LockOverlays.push_back(&lock->gameObject());
  shop.ProgressTexts.push_back(progress);
  shop.ChosenMarks.push_back(&chosen->gameObject());
  if (i == 0) {
    // Pet 0 is always there: no lock and nothing to unlock.
    lock->gameObject().SetActive(false);
    // An empty entry in place of the missing button: without it pet 1's button would land at index
    // 0 and the list would be one off from the others.
    shop.UnlockAdButtons.emplace_back();
    return;
  }
  // Locked until the shop's check says otherwise.
  tile->interactable = false;
  // On the card rather than the locked tile, 14 below it: a tile 300 high puts it at 150 + 300 +
  // 14 = 464, and its 76 end at 540, within the default card's 590.
  Button* ad = ui::MakeButton(card, Str("PetSelectAd(", i, ")"), MenuText("PetUnlockNow"), kTop,
                              {x, 150 + size.y + 14}, {size.x, 76}, [&shop, i] { shop.PetSelectAd(i); });
  ad->color = kAdFace;
  ad->icon = "star";
  ad->fontSize = 28;
  shop.UnlockAdButtons.push_back(&ad->gameObject());
}

}  // namespace

PetShop* BuildPetShop(World& world, GameObject& zone, SPGameManager& manager, const PetShopValues& v) {
  auto* shop = zone.AddComponent<PetShop>();
  shop->gameManager = &manager;
  // The manager's pets are read here once, so they must be in place before this call.
  shop->Pets = manager.Pets;
  shop->UnlockAtLevel = v.unlockAtLevel;

  Canvas* canvas = ui::MakeCanvas(world, "PetShopCanvas", v.canvasOrder);
  Panel* card = ui::MakePopUp(*canvas, "PetShopPanel", MenuText("PetShopTitle"), v.card, palette::kUiPanel,
                              palette::kUiAccent);
  shop->PetShopPanel = ui::PopUpOf(card);
  Text* hint = Label(*card, "PetShopHint", MenuText("PetShopHint"), kTop, {0, 96}, {v.card.x - 120, 40}, 30,
                     palette::kUiText);
  hint->bold = false;
  const int pets = PetShop::kShopPets;
  // Centre of the first tile in a row centred on the card. Four tiles of 236 with gaps of 24 span
  // 1016, so x starts at -508 + 118 = -390 and steps by 260 through -130 and 130 to 390.
  float x = -(v.tile.x * pets + v.gap * (pets - 1)) * 0.5f + v.tile.x * 0.5f;
  for (int i = 0; i < pets; ++i, x += v.tile.x + v.gap) PetTile(*card, *shop, i, x, v);

  Button* close = ui::MakeButton(*card, "ClosePetShop", "\u00d7", kTopRight, {-16, 16}, {72, 72},
                                 [shop] { shop->ClosePetShop(); });
  close->color = {0.9f, 0.27f, 0.3f, 1.0f};
  close->fontSize = 44;
  close->cornerRadius = 36;
  return shop;
}

}  // namespace kf
