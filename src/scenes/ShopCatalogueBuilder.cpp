/*
 * Builds the shop's item cards and the sideways-scrolling, paged catalogue that holds them.
 * PricedCard works out an item's price and whether it starts unlocked, KiteCard adds the kite
 * actions, and BuildItemCard turns such a description into widgets. BuildCatalogue knows nothing
 * of items: it computes pages and cells and calls `buildItem` to fill them. That callback has to
 * add exactly one child to the content, because the grid places children by their order.
 */
#include "scenes/ShopCatalogueBuilder.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "engine/scene/Log.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "menus/CataloguePager.h"
#include "menus/MenuTexts.h"
#include "menus/ShopCard.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf::shop_scene {
namespace {
constexpr glm::vec2 kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kBottom{0.5f, 1};
const glm::vec4 kBuyFace{0.27f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kAdFace{0.56f, 0.38f, 0.85f, 1.0f};

/// The lock overlay: a padlock over the picture's corner and, along the bottom, the price to pay
/// or the advertisement to watch.
void BuildLock(Panel& face, const ItemCard& c, const ShopValues& values) {
  Panel* lock = ui::MakeGroup(face, Str(c.kind, "Lock[", c.index, "]"));
  ui::MakeImage(*lock, Str(c.kind, "LockIcon[", c.index, "]"), "lock", kTopRight, {-10, 10}, {44, 44});
  const bool ad = c.byAdvertisement;
  Button* pay = ui::MakeButton(*lock, Str(c.kind, ad ? "PurchaseAd(" : "Purchase(", c.index, ")"),
                               ad ? MenuText("FreeWithAd") : AbbreviateNumber(c.price), kBottom, {0, -8},
                               values.buyButton, ad ? c.watchAd : c.buy);
  pay->icon = ad ? "gift" : c.currency;
  pay->color = ad ? kAdFace : kBuyFace;
  pay->fontSize = 30;
  pay->cornerRadius = 18;
  // The lock is built for a free item too and merely hidden, so the card has the same children in
  // both states and the lock stays the first of them.
  if (c.free) lock->gameObject().SetActive(false);
}

Text* CardText(Panel& face, const std::string& name, glm::vec2 offset, float width, float fontSize) {
  Text* text = ui::MakeText(face, name, "", kTop, offset, {width, fontSize * 1.3f}, fontSize);
  text->bold = true;
  text->fit = TextFit::Shrink;
  return text;
}

// Width or height of a run of cells: padding at both ends and a gap between neighbours. Three
// cells of 100 with padding 10 and gap 5 span 20 + 300 + 10 = 330; for zero cells the max keeps
// the gap count from going negative.
float Span(int cells, float side, const ShopValues& v) {
  return v.gridPadding * 2 + static_cast<float>(cells) * side + static_cast<float>(std::max(cells - 1, 0)) * v.cellGap;
}

bool Listed(const std::vector<int>& list, int index) { return std::find(list.begin(), list.end(), index) != list.end(); }
}  // namespace

Button* BuildItemCard(Widget& content, const ItemCard& c, const ShopValues& values) {
  GameObject* entry = content.world().CreateObject(Str(c.kind, "(", c.index, ")"), &content.transform());
  // The face comes first: the card's parts are laid out in it.
  auto* face = entry->AddComponent<Panel>();
  face->size = c.size;
  face->cornerRadius = 20;
  // The picture takes what the price (or the line under it) and the subtitle leave.
  const float pictureHeight = c.size.y - values.buyButton.y - (c.subtitle.empty() ? 22.0f : 56.0f);
  auto* select = entry->AddComponent<Button>();
  select->anchor = select->pivot = kTop;
  select->offset = {0, 6};
  select->size = {c.size.x - 12, pictureHeight};
  select->color = glm::vec4(0.0f);  // the card's face shows; the button draws only the picture
  select->icon = c.picture;
  select->interactable = c.free;
  // An empty std::function throws when called, so a card without a select action gets no listener.
  if (c.select) select->AddListener(c.select);

  BuildLock(*face, c, values);  // the first child
  auto* look = entry->AddComponent<ShopCard>();
  look->face = face;
  // Centres the state text on the price button's middle: the button ends 8 above the card's
  // bottom, and 17 is about half of the text box's height, 26 * 1.3 = 33.8.
  look->state = CardText(*face, Str(c.kind, "State[", c.index, "]"), {0, c.size.y - 8 - values.buyButton.y * 0.5f - 17},
                         c.size.x - 16, 26);
  if (!c.subtitle.empty())
    CardText(*face, Str(c.kind, "Note[", c.index, "]"), {0, pictureHeight + 8}, c.size.x - 16, 24)->text = c.subtitle;
  // Called once the face and the state text are assigned, so the card starts with the look that
  // fits its lock.
  look->Show(c.free, false);
  return select;
}

Panel* BuildCatalogue(Widget& parent, const std::string& name, int count, glm::vec2 cell, int columns,
                      glm::vec2 anchor, glm::vec2 offset, const ShopValues& values,
                      const std::function<void(Widget& content, int index)>& buildItem) {
  // Rounds up, so a partly filled page still counts: 10 items at 4 columns and 2 rows give 8 to a
  // page and 2 pages. An empty list still has one page.
  const int perPage = columns * values.rows, pages = std::max(1, (count + perPage - 1) / perPage);
  const int allColumns = pages > 1 ? pages * columns : (count + values.rows - 1) / values.rows;
  const glm::vec2 viewSize{Span(columns, cell.x, values), Span(values.rows, cell.y, values)};
  Panel* card =
      ui::MakePanel(parent, name, anchor, offset, viewSize + glm::vec2(values.cardMargin * 2), palette::kUiPanel);
  card->cornerRadius = 28;

  World& world = parent.world();
  auto* view = world.CreateObject(name + "View", &card->transform())->AddComponent<ScrollView>();
  view->size = viewSize;
  view->horizontal = true;
  view->vertical = false;
  auto* content = world.CreateObject(name + "Content", &view->transform())->AddComponent<Panel>();
  content->color = glm::vec4(0.0f);  // takes the finger between the cards, so a drag there scrolls too
  content->size = {Span(allColumns, cell.x, values), viewSize.y};
  // Content narrower than the view is centred in it; content as wide or wider starts at the left
  // edge.
  content->offset.x = std::max(0.0f, (viewSize.x - content->size.x) * 0.5f);
  auto* grid = content->gameObject().AddComponent<GridLayout>();
  grid->cellSize = cell;
  grid->spacing = glm::vec2(values.cellGap);
  grid->padding = values.gridPadding;
  grid->columns = allColumns;
  view->content = content;
  // The grid fills whole rows of the list; the cells are made in that order, each holding the item
  // of its page's place, and an empty holder keeps the cells after the last item.
  for (int place = 0; place < allColumns * values.rows; ++place) {
    // The grid runs across all pages before it starts the next row, while items fill one page at a
    // time. With 2 pages of 4 columns and 2 rows, place 4 is row 0, column 4 and gets item 8, the
    // first of page two; place 8 is row 1, column 0 and gets item 4. With 10 items, place 12 maps
    // to index 12 and becomes an empty holder.
    const int row = place / allColumns, column = place % allColumns;
    const int index = (column / columns) * perPage + row * columns + column % columns;
    if (index < count)
      buildItem(*content, index);
    else
      world.CreateObject(Str(name, "Space", place), &content->transform());
  }

  auto* pager = card->gameObject().AddComponent<CataloguePager>();
  pager->view = view;
  // The distance from a page's first column to the next page's, so it counts one gap per column
  // and no padding. With several pages, the content is wider than the view by exactly this much
  // for each page after the first.
  pager->pageWidth = static_cast<float>(columns) * (cell.x + values.cellGap);
  // Moves each arrow out past the card's edge by its own width plus a gap of 14.
  const float beside = values.arrow.x + 14;
  pager->previous = ui::MakeButton(*card, "Previous" + name, "\u2190", kLeft, {-beside, 0}, values.arrow,
                                   [pager] { pager->Turn(-1); });
  pager->next =
      ui::MakeButton(*card, "Next" + name, "\u2192", kRight, {beside, 0}, values.arrow, [pager] { pager->Turn(1); });
  for (Button* arrow : {pager->previous.get(), pager->next.get()}) {
    arrow->color = palette::kUiAccent;
    arrow->fontSize = 48;
  }
  return card;
}

ItemCard PricedCard(const std::string& kind, const std::string& picture, int index, glm::vec2 size,
                    const std::vector<int>& prices, const std::vector<int>& byAdvertisement,
                    const std::string& currency) {
  ItemCard card;
  card.kind = kind;
  card.index = index;
  card.picture = picture;
  card.size = size;
  // An index outside the price list is not an error: its price reads 0 but the item stays locked.
  // With prices {0, 500}, item 0 is free unless it is listed for an advertisement, item 1 costs
  // 500, and item 2 is locked at 0.
  const bool priced = index >= 0 && static_cast<size_t>(index) < prices.size();
  card.price = priced ? prices[static_cast<size_t>(index)] : 0;
  card.currency = currency;
  card.byAdvertisement = Listed(byAdvertisement, index);
  card.free = priced && card.price == 0 && !card.byAdvertisement;  // an item without a price stays locked
  return card;
}

ItemCard KiteCard(int kite, const ShopValues& values, const KiteActions& actions) {
  ItemCard card = PricedCard("Kite", Str("kite", kite), kite, values.kiteCell, values.kitePrices, values.adKites, "coin");
  // Each callback keeps its own copy of the actions, so the card may outlive the object passed in.
  card.select = [actions, kite] { actions.select(kite); };
  card.buy = [actions, kite] { actions.buy(kite); };
  card.watchAd = [actions, kite] { actions.watchAd(kite); };
  return card;
}

}  // namespace kf::shop_scene
