/*
 * Runs the box as a cycle of filling, asking, paying out and coming back. Update adds coins up to
 * moneyValue, and OnTriggerStay fills the ring and asks for the advertisement. The reward event
 * pays and hides the box, then schedules Back, which starts the cycle again. isCollected together
 * with the pending kBack call tells the phases apart: neither while filling, the flag alone while
 * asked, both while paying out.
 */
#include "economy/TipBox.h"

#include <algorithm>

#include "core/CoinMath.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "economy/CashPickup.h"

namespace kf {
namespace {
constexpr float kCoinSeconds = 0.5f;      // one coin every half second
constexpr int kCoinsPerPile = 10;
constexpr float kFillStepSeconds = 0.05f;  // the zone's ring, as the buy zones fill theirs
constexpr float kFillStep = 0.05f;
constexpr float kAwaySeconds = 20.0f;
constexpr int kRaise = 100;  // each payout raises the capacity by this much
constexpr const char* kContext = "TipBox";
bool IsPlayer(const Contact& contact) { return contact.other && contact.other->name == "Player"; }
}  // namespace

void TipBox::OnEnable() { moneyValue = ReadMoneyValue(kTipBoxDefaultCapacity); }

void TipBox::Update() {
  if (currentMoney >= moneyValue) return;
  const float now = static_cast<float>(Time::time());
  // The label doubles as the fill switch: a payout hides it, so no coin arrives until Back shows
  // it again.
  if (now - lastTime <= kCoinSeconds || !text || !text->gameObject().activeInHierarchy()) return;
  // Taken before the coin is added, so coin 1 shows pile 0 and coin 11 shows pile 1. Past the last
  // pile, coins still count.
  currentOpenMoneyCount = currentMoney / kCoinsPerPile;
  if (static_cast<size_t>(currentOpenMoneyCount) < monies.size())
    ShowObject(monies[static_cast<size_t>(currentOpenMoneyCount)].get(), true);
  currentMoney += 1;  // below the capacity, so never past the 32-bit range
  ShowLabel();
  lastTime = now;
}

void TipBox::OnTriggerStay(const Contact& contact) {
  if (!IsPlayer(contact) || isCollected || !image) return;
  const float now = static_cast<float>(Time::time());
  if (now - time <= kFillStepSeconds) return;
  image->fillAmount = std::min(1.0f, image->fillAmount + kFillStep);
  time = now;
  // Twenty steps of 0.05 in floats may end a hair below 1.
  if (image->fillAmount < 1.0f - kFillStep * 0.5f) return;
  image->fillAmount = 1.0f;
  // Set before the request, so a reward raised inside that call would still be accepted.
  isCollected = true;
  ShowRewardedAd(kContext);
}

void TipBox::OnTriggerExit(const Contact& contact) {
  if (!IsPlayer(contact)) return;
  if (image) image->fillAmount = 0.0f;
  // During a payout the flag must stay set; Back clears it.
  if (isCollected && !away()) {
    isCollected = false;
    Log::Info("TipBox: the advertisement asked for did not pay; the box can be asked again");
  }
}

void TipBox::Events_onRewardedVideoAdRewardedEvent() {
  if (!isCollected || away()) {
    Log::Info(Str("TipBox: a reward the box did not ask for is ignored", away() ? " (it is paying out)" : ""));
    return;
  }
  for (const auto& pile : monies) ShowObject(pile.get(), false);
  // For example 1000 becomes 1100, stored for the next OnEnable.
  moneyValue = SaturatingAdd(moneyValue, kRaise);
  WriteMoneyValue(moneyValue);
  // Must come before currentMoney is cleared, or nothing would be paid.
  PayPickupCoins(kContext, currentMoney);
  currentMoney = 0;
  ShowLabel();
  ShowObject(Canvas.get(), false);
  SetZone(false);
  if (text) text->gameObject().SetActive(false);
  // The name kBack is what away() looks for.
  Invoke(kBack, kAwaySeconds, [this] { Back(); });
}

void TipBox::Back() {
  if (image) image->fillAmount = 0.0f;
  currentMoney = 0;
  currentOpenMoneyCount = 0;
  ShowLabel();
  if (text) text->gameObject().SetActive(true);
  ShowObject(Canvas.get(), true);
  SetZone(true);
  isCollected = false;
}

void TipBox::ShowLabel() {
  if (text) text->text = Str(currentMoney, "$");
}

void TipBox::SetZone(bool enabled) {
  if (BoxCollider* zone = GetComponent<BoxCollider>())
    zone->SetEnabled(enabled);
  else
    Log::Warning("TipBox: the box has no box collider for its zone");
}

}  // namespace kf
