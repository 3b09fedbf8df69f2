// The one rule for every coin and gem addition: sums stay within the 32-bit range, at both ends,
// whichever operation adds.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "TestSupport.h"
#include "core/CoinMath.h"
#include "core/SetScore.h"
#include "kite/SPGameManager.h"

namespace kf {
namespace {

// Amounts are long long, so they can lie far outside the int range. INT_MAX plus LLONG_MAX
// overflows even 64 bits, so SaturatingAdd cannot just widen both numbers, add and clamp the sum.
TEST(CoinRule, SumsSaturateAtBothEndsAndOtherwiseAdd) {
  struct Case {
    int value;
    long long amount;
    int sum;
    const char* what;
  };
  const Case cases[] = {
      {INT_MAX - 10, 5, INT_MAX - 5, "just below the top adds"},
      {INT_MAX - 10, 10, INT_MAX, "reaching the top exactly"},
      {INT_MAX - 10, 11, INT_MAX, "one past the top stops there"},
      {INT_MAX, INT_MAX, INT_MAX, "the top plus the top"},
      {INT_MAX, LLONG_MAX, INT_MAX, "any amount, however large"},
      {INT_MAX, 0, INT_MAX, "zero at the top"},
      {0, 0, 0, "zero"},
      {50, -80, -30, "a negative addition goes below zero"},
      {INT_MAX, -1, INT_MAX - 1, "a negative addition leaves the top"},
      {INT_MIN + 5, -10, INT_MIN, "the bottom holds too"},
      {INT_MIN, LLONG_MIN, INT_MIN, "any deduction, however large"},
      {-5, INT_MAX, INT_MAX - 5, "from below zero up to near the top"},
      {INT_MIN, 2LL * INT_MAX + 1, INT_MAX, "from the bottom past the top"},
  };
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.sum) << c.what;
}

/// The gameplay manager and the menu wallet side by side, each operation at the edge of the range.
class CoinRuleTest : public test::GameTest {
 protected:
  void SetUp() override {
    wallet = world().CreateObject("SetScore")->AddComponent<SetScore>();
    manager = world().CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    Frames(1);
  }
  SetScore* wallet = nullptr;
  SPGameManager* manager = nullptr;
};

// Each row sets the balance in the shared record, runs one operation, then checks the record in
// memory and the save file.
TEST_F(CoinRuleTest, EveryWalletOperationSaturatesAndSavesTheSaturatedBalance) {
  struct Case {
    const char* what;
    int balance;
    std::function<void()> operation;
    int expected;
  };
  // AddCoins takes no amount and adds 500, which carries INT_MAX - 100 past the top. In the last
  // row, negating INT_MIN does not fit an int: 0 + 2147483648 is one more than INT_MAX, so the
  // balance stops at INT_MAX.
  const Case cases[] = {
      {"GiveCoins near the top", INT_MAX - 10, [this] { wallet->GiveCoins(1000); }, INT_MAX},
      {"GiveCoins of a negative amount near the bottom", INT_MIN + 10,
       [this] { wallet->GiveCoins(-1000); }, INT_MIN},
      {"AddCoins near the top", INT_MAX - 100, [this] { wallet->AddCoins(); }, INT_MAX},
      {"UpdateScore near the top", INT_MAX - 1, [this] { manager->UpdateScore(1000); }, INT_MAX},
      {"UpdateScore of zero at the top", INT_MAX, [this] { manager->UpdateScore(0); }, INT_MAX},
      {"DeductScore near the bottom", INT_MIN + 1, [this] { manager->DeductScore(100); }, INT_MIN},
      {"DeductScore of the lowest amount", 0, [this] { manager->DeductScore(INT_MIN); }, INT_MAX},
  };
  for (const Case& c : cases) {
    // This changes memory only, so the expected balance can reach the file only if the operation
    // itself saves.
    PlayerDataManager::Record().Score = c.balance;
    c.operation();
    EXPECT_EQ(PlayerDataManager::Record().Score, c.expected) << c.what;
    std::string text;
    ASSERT_TRUE(Storage::ReadText(PlayerData::SavePath(), text)) << c.what;
    // The trailing comma ends the number, so a longer number with the same first digits does not
    // match.
    EXPECT_NE(text.find(Str("\"Score\":", c.expected, ",")), std::string::npos) << c.what;
  }
  // This depends on the order of the rows: the last operation on the manager must be one that ends
  // at INT_MAX.
  EXPECT_EQ(manager->TotalsScore, INT_MAX) << "the manager's copy follows its last operation";
}

}  // namespace
}  // namespace kf
