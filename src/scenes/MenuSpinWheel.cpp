// The menu's prize wheel and gem exchange. The wheel's pop-up: the wheel with its prizes drawn on
// the segments, the pin over the top segment, the spin button in the hub, the chances button;
// beside it the spins left, what the last spin won, a free spin for a video and the way to the
// gem exchange. The exchange's pop-up: spins and coins for gems, with its not-enough message.
#include <string>

#include "core/SetScore.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "menus/MenuTexts.h"
#include "menus/ShopManager.h"
#include "menus/SpinWheel.h"
#include "render/Palette.h"
#include "render/Textures.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiBuilder.h"

namespace kf::menu_scene {
namespace {

const glm::vec4 kInk = palette::kUiText;
const glm::vec4 kPill{1.0f, 0.9f, 0.72f, 1.0f};
const glm::vec4 kTileFace{0.995f, 0.995f, 0.99f, 1.0f};  // just off the default white, which buttons draw in the accent colour

bool IsLight(glm::vec4 c) { return 0.3f * c.r + 0.55f * c.g + 0.15f * c.b > 0.6f; }

/// What a segment shows: its picture and a short word or amount.
struct SegmentLook {
  std::string icon;
  std::string label;
};

SegmentLook LookOf(const SpinWheel::Prize& prize) {
  switch (prize.kind) {
    case SpinWheel::PrizeKind::Coins: return {"coin", std::to_string(prize.coins)};
    case SpinWheel::PrizeKind::ExtraSpin: return {"spin", "+1"};
    case SpinWheel::PrizeKind::Kite: return {"kite7", MenuText("WheelKite")};
    case SpinWheel::PrizeKind::Thread: return {"spool", MenuText("WheelThread")};
    case SpinWheel::PrizeKind::Nothing: break;
  }
  return {"", MenuText("WheelTryAgain")};
}

/// The name of a segment's prize, as the chances list it.
std::string PrizeName(const SpinWheel::Prize& prize) {
  if (prize.kind == SpinWheel::PrizeKind::Coins) return MenuTextWith(prize.textKey, std::to_string(prize.coins));
  return MenuText(prize.textKey);
}

/// The prizes drawn on the wheel: segment k's picture sits k steps counterclockwise of the top,
/// so turning the wheel k steps clockwise brings it under the pin.
void DrawPrizes(Image& disc, float diameter) {
  const auto& colors = textures::WheelSegmentColors();
  const auto& prizes = SpinWheel::Prizes();
  const float r = diameter * 0.5f;
  for (int k = 0; k < SpinWheel::kSegments; ++k) {
    Panel* segment = ui::MakeGroup(disc, Str("Segment[", k, "]"));
    segment->rotation = static_cast<float>(-k * SpinWheel::kStepDegrees);
    const SegmentLook look = LookOf(prizes[static_cast<size_t>(k)]);
    const glm::vec4 ink = IsLight(colors[static_cast<size_t>(k)]) ? kInk : colors::kWhite;
    // The amount or word along the rim, where the segment is widest, and the picture inside it;
    // a segment with no picture spreads its word over two lines.
    const bool pictured = !look.icon.empty();
    if (pictured)
      ui::MakeImage(*segment, Str("SegmentIcon[", k, "]"), look.icon, kTop, {0, r * 0.31f}, {r * 0.3f, r * 0.3f});
    const glm::vec2 labelSize = pictured ? glm::vec2(r * 0.5f, r * 0.15f) : glm::vec2(r * 0.4f, r * 0.3f);
    Text* label = Label(*segment, Str("SegmentLabel[", k, "]"), "", kTop, {0, r * 0.13f}, labelSize, r * 0.12f, ink);
    label->text = look.label;
    label->minFontSize = 12;
  }
}

/// The wheel: its back, the turning picture with the prizes, the pin, the spin button in the hub
/// and the chances button. Returns the component on the wheel's object.
SpinWheel* BuildWheel(Panel& card, const MenuSceneValues& values) {
  const float d = values.wheelSize;
  Panel* wheelObject = ui::MakePanel(card, "SpinWheel", kLeft, {values.wheelInset, 34}, {d, d}, glm::vec4(0.0f));
  wheelObject->raycastTarget = false;
  auto* wheel = wheelObject->gameObject().AddComponent<SpinWheel>();
  auto* sound = wheelObject->gameObject().AddComponent<AudioSource>();
  sound->playOnAwake = false;
  wheel->spinWheelSounds = {Synth::Clip("wheel_tick"), Synth::Clip("level_complete"), Synth::Clip("coin")};

  // A dark disc under the picture gives the wheel its shadow on the card.
  Panel* back = ui::MakePanel(*wheelObject, "WheelBack", kCentre, {0, 0}, {d * 0.98f, d * 0.98f}, palette::Hex(0x2b2346));
  back->cornerRadius = d * 0.49f;
  back->raycastTarget = false;
  Image* disc = ui::MakeImage(*wheelObject, "WheelDisc", "wheel", kCentre, {0, 0}, {d, d});
  DrawPrizes(*disc, d);
  wheel->wheel = disc;
  wheel->restIndex = values.wheelRestSegment;

  ui::MakeImage(*wheelObject, "WheelPointer", "wheel_pointer", kTop, {0, -d * 0.07f}, {d * 0.15f, d * 0.15f});
  const float hub = d * 0.27f;
  Button* spin = MenuButton(*wheelObject, "StartSpin", "SpinButton", kCentre, {0, 0}, {hub, hub}, colors::kRed,
                            [wheel] { wheel->StartSpin(); });
  spin->cornerRadius = hub * 0.5f;
  spin->fontSize = hub * 0.27f;
  wheel->spinButton = spin;
  Button* odds = MenuButton(*wheelObject, "ShowOdds", "", kTopRight, {0, 0}, {72, 72}, colors::kBlue,
                            [wheel] { wheel->ShowOdds(); });
  odds->label = "i";
  odds->fontSize = 40;
  odds->cornerRadius = 36;
  wheel->oddsButton = odds;
  return wheel;
}

/// The spins left, what the last spin won, a free spin for a video and the way to more spins.
void BuildWheelSide(Panel& card, MainMenu& menu, SpinWheel& wheel, const MenuSceneValues& values) {
  const float w = values.wheelSideWidth, x = -values.wheelInset;
  Label(card, "SpinsLeftTitle", "SpinsLeft", kTopRight, {x, 118}, {w, 40}, 32, kInk);
  Panel* count = ui::MakePanel(card, "SpinsLeftPill", kTopRight, {x, 164}, {w, 100}, kPill);
  count->raycastTarget = false;
  count->cornerRadius = 50;
  ui::MakeImage(*count, "SpinsLeftIcon", "spin", kLeft, {20, 0}, {76, 76});
  wheel.SpinLeftText = Label(*count, "SpinLeftText", "", kCentre, {30, 0}, {w - 160, 84}, 72, kInk);

  Panel* prize = ui::MakePanel(card, "WheelPrize", kTopRight, {x, 284}, {w, 120}, glm::vec4(1.0f));
  prize->raycastTarget = false;
  Image* picture = ui::MakeImage(*prize, "WheelPrizeImage", "spin", kLeft, {16, 0}, {92, 92});
  picture->cornerRadius = 18;
  Text* said = Label(*prize, "WheelPrizeText", "WheelHint", kRight, {-16, 0}, {w - 140, 100}, 34, palette::kUiAccent);
  wheel.prizeText = said;
  wheel.prizeImage = picture;

  Button* ad = MenuButton(card, "SpinWheelAd", "FreeSpin", kBottomRight, {x, -138}, {w, 92}, colors::kPurple,
                          [&menu] { menu.SpinWheelAd(); });
  ad->icon = "spin";
  Button* more = MenuButton(card, "MoreSpins", "MoreSpins", kBottomRight, {x, -30}, {w, 92}, colors::kGreen,
                            [&menu] { menu.OpenGemExchange(); });
  more->icon = "gem";
}

/// The chances of each segment, over the side column while it is open.
void BuildOdds(Panel& card, SpinWheel& wheel, const MenuSceneValues& values) {
  const float w = values.wheelSideWidth, x = -values.wheelInset;
  Panel* odds = ui::MakePanel(card, "WheelOddsPanel", kTopRight, {x, 104}, {w, 512}, glm::vec4(1.0f));
  odds->cornerRadius = 24;
  Label(*odds, "OddsTitle", "OddsTitle", kTop, {0, 16}, {w - 120, 48}, 40, palette::kUiAccent);
  Text* note = Label(*odds, "OddsText", "OddsText", kTop, {0, 82}, {w - 40, 56}, 22, kInk);
  note->bold = false;
  const auto& colors = textures::WheelSegmentColors();
  for (int k = 0; k < SpinWheel::kSegments; ++k) {
    const float y = 148 + 44.0f * static_cast<float>(k);
    Panel* swatch = ui::MakePanel(*odds, Str("OddsSwatch[", k, "]"), kTopLeft, {28, y + 4}, {30, 30},
                                  colors[static_cast<size_t>(k)]);
    swatch->cornerRadius = 15;
    swatch->raycastTarget = false;
    Text* name = Label(*odds, Str("OddsName[", k, "]"), "", kTopLeft, {74, y}, {w - 220, 38}, 28, kInk);
    name->text = PrizeName(SpinWheel::Prizes()[static_cast<size_t>(k)]);
    name->align = TextAlign::Left;
    name->bold = false;
    Text* chance = Label(*odds, Str("oddsTexts[", k, "]"), "", kTopRight, {-28, y}, {110, 38}, 30, kInk);
    chance->align = TextAlign::Right;
    wheel.oddsTexts.push_back(chance);
  }
  Button* close = MenuButton(*odds, "HideOdds", "", kTopRight, {-12, 12}, {72, 72}, colors::kRed,
                             [&wheel] { wheel.HideOdds(); });
  close->label = "\u00d7";
  close->fontSize = 44;
  close->cornerRadius = 36;
  odds->gameObject().SetActive(false);
  wheel.oddsPanel = &odds->gameObject();
}

/// An offer of the exchange: what it gives over its price in gems.
void OfferTile(Panel& card, const std::string& name, const std::string& icon, const std::string& amount,
               int gems, glm::vec2 offset, glm::vec2 size, std::function<void()> buy) {
  Button* tile = MenuButton(card, name, "", kTop, offset, size, kTileFace, std::move(buy));
  tile->cornerRadius = 24;
  ui::MakeImage(*tile, name + "Icon", icon, kTop, {0, 12}, {size.y * 0.36f, size.y * 0.36f});
  Label(*tile, name + "Amount", "", kTop, {0, size.y * 0.4f}, {size.x - 20, 40}, 34, kInk)->text = amount;
  Panel* price = ui::MakePanel(*tile, name + "Price", kBottom, {0, -12}, {size.x - 36, 52}, colors::kBlue);
  price->raycastTarget = false;
  price->cornerRadius = 26;
  ui::MakeImage(*price, name + "PriceIcon", "gem", kLeft, {10, 0}, {40, 40});
  Label(*price, name + "PriceText", "", kRight, {-16, 0}, {size.x - 110, 44}, 32, colors::kWhite)->text =
      std::to_string(gems);
}

}  // namespace

void BuildSpinWheel(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  Panel* card = PopUp(canvas, "SpinWheelPanel", "WheelTitle", values.wheelCard);
  menu.spinWheelPanel = ui::PopUpOf(card);
  SpinWheel* wheel = BuildWheel(*card, values);
  wheel->wallet = canvas.world().FindObjectOfType<SetScore>();
  wheel->kiteCount = values.shopKites;
  wheel->threadCount = values.shopThreads;
  BuildWheelSide(*card, menu, *wheel, values);
  BuildOdds(*card, *wheel, values);
  CloseCorner(*card, "CloseSpinWheel", [&menu] { menu.CloseSpinWheel(); });
}

void BuildGemExchange(Widget& canvas, MainMenu& menu) {
  const glm::vec2 cardSize{1080, 600};
  Panel* card = PopUp(canvas, "GemExchangePanel", "GemExchangeTitle", cardSize);
  GameObject* popUp = ui::PopUpOf(card);
  menu.gemExchangePanel = popUp;
  auto* exchange = popUp->AddComponent<ShopManager>();
  exchange->MenuScript = &menu;
  exchange->wallet = canvas.world().FindObjectOfType<SetScore>();

  Panel* gems = ui::MakePanel(*card, "YourGemsPill", kTopLeft, {36, 30}, {210, 68}, kPill);
  gems->raycastTarget = false;
  gems->cornerRadius = 34;
  ui::MakeImage(*gems, "YourGemsIcon", "gem", kLeft, {12, 0}, {52, 52});
  exchange->gemsText = Label(*gems, "GemExchangeGemsText", "", kRight, {-20, 0}, {120, 52}, 38, kInk);
  exchange->gemsText->align = TextAlign::Right;

  const glm::vec2 spinTile{250, 196}, coinTile{188, 196};
  OfferTile(*card, "Buy1LuckySpin", "spin", MenuText("OneSpin"), ShopManager::kOneSpin.gems, {-133, 118}, spinTile,
            [exchange] { exchange->Buy1LuckySpin(); });
  OfferTile(*card, "Buy3LuckySpin", "spin", MenuTextWith("SpinsAmount", "3"), ShopManager::kThreeSpins.gems,
            {133, 118}, spinTile, [exchange] { exchange->Buy3LuckySpin(); });
  const float gap = 16, count = static_cast<float>(ShopManager::kCoinOffers.size());
  float x = -(coinTile.x * count + gap * (count - 1)) * 0.5f + coinTile.x * 0.5f;
  for (size_t i = 0; i < ShopManager::kCoinOffers.size(); ++i) {
    const ShopManager::Offer& offer = ShopManager::kCoinOffers[i];
    const int index = static_cast<int>(i);
    OfferTile(*card, Str("BuyCoinsWithGem(", index, ")"), "coin", std::to_string(offer.coins), offer.gems,
              {x, 334}, coinTile, [exchange, index] { exchange->BuyCoinsWithGem(index); });
    x += coinTile.x + gap;
  }
  CloseCorner(*card, "CloseGemExchange", [&menu] { menu.CloseGemExchange(); });
  exchange->NotEnoughGemsPanel =
      Message(canvas, "NotEnoughGemsPanel", "NotEnoughGemsTitle", "NotEnoughGemsText", "CloseNotEnoughGems");
}

}  // namespace kf::menu_scene
