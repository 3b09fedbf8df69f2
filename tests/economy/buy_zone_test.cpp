// The forest's buy zone: the ring fills in about a second while the player stands in it, then the
// attempt buys with exactly enough coins, shows the not-enough message when short (and buys on a
// later step once the coins are there), does nothing for an owned forest or a zone switched off,
// and leaving empties the ring and hides the message. The sign shows the title and the price.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "economy/BuyZone.h"

namespace kf {
namespace {

struct BuyCase {
  const char* what;
  int coins;
  bool owned;
  bool zoneOn;
  bool bought;       // the forest is bought by this visit
  bool notEnough;    // the not-enough message shows
};

class BuyZoneTest : public test::FarmWorld, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyZoneTest, StandingInTheZone) {
  const BuyCase& c = GetParam();
  profile().Score = c.coins;
  profile().ForestPurchased = c.owned;
  Build();
  auto* zone = forest->GetComponent<BuyZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(Shown(forest->Canvas), !c.owned);
  if (!c.owned) {
    EXPECT_EQ(forest->TitleTxt->text, "Forest");
    EXPECT_EQ(forest->CostTxt->text, "5k");
  }
  if (!c.zoneOn) zone->SetZoneOn(false);
  // A stale copy of the balance that would cover anything: the price is tested against the
  // balance itself.
  manager->TotalsScore = 1000000;

  GameObject* player = AddPlayer(forest->transform().position());
  Seconds(1.0);
  EXPECT_EQ(profile().ForestPurchased, c.owned) << "bought before the ring was full";
  if (c.zoneOn) {
    EXPECT_GT(zone->fill(), 0.6f);
    EXPECT_LT(zone->fill(), 1.0f);
    EXPECT_FLOAT_EQ(forest->image->fillAmount, zone->fill());
  } else {
    EXPECT_EQ(zone->fill(), 0.0f);
  }
  Seconds(0.5);
  EXPECT_EQ(profile().ForestPurchased, c.owned || c.bought);
  EXPECT_EQ(Balance(), c.bought ? c.coins - ForestCutting::kPrice : c.coins);
  EXPECT_EQ(ledger().debited(CoinSource::Purchase), c.bought ? ForestCutting::kPrice : 0);
  EXPECT_EQ(Shown(forest->NotEnoughCoins), c.notEnough);
  EXPECT_EQ(forest->woodcutter() != nullptr, c.owned || c.bought);
  EXPECT_EQ(Shown(forest->Canvas), !(c.owned || c.bought)) << "the sign goes once the forest is bought";

  if (c.notEnough) {
    // The attempt repeats on every later step: the coins arriving while the player waits buy it.
    profile().Score = ForestCutting::kPrice;
    Seconds(0.2);
    EXPECT_TRUE(profile().ForestPurchased);
    EXPECT_EQ(Balance(), 0);
  }

  player->transform().SetPosition(forest->transform().position() + glm::vec3(0, 0, -20));
  Frames(3);
  EXPECT_EQ(zone->fill(), 0.0f);
  EXPECT_FALSE(Shown(forest->NotEnoughCoins));
  EXPECT_EQ(ledger().debited(CoinSource::Outside) + ledger().credited(CoinSource::Outside), c.notEnough ? 1 : 0)
      << "only the coins the test put in come from outside the wallet";
}

INSTANTIATE_TEST_SUITE_P(Forest, BuyZoneTest,
                         ::testing::Values(BuyCase{"exactly the price", 5000, false, true, true, false},
                                           BuyCase{"one coin short", 4999, false, true, false, true},
                                           BuyCase{"already owned", 8000, true, true, false, false},
                                           BuyCase{"zone switched off", 9000, false, false, false, false}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace kf
