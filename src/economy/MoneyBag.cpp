#include "economy/MoneyBag.h"

#include "core/CoinMath.h"
#include "engine/animation/Animator.h"
#include "engine/os/Device.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"
#include "economy/CashPickup.h"

namespace kf {
namespace {
constexpr const char* kEmptied = "MoneyBagEmptied";
constexpr const char* kRefilled = "MoneyBagRefilled";
constexpr float kPayoutSeconds = 2.5f;   // the bag opens and the coins fly
constexpr float kEmptySeconds = 120.0f;  // then it stays away this long
constexpr int kRaise = 250;              // each payout raises the value by this much
}  // namespace

void MoneyBagPickup::OnEnable() {
  moneyValue = ReadMoneyValue(kMoneyBagDefaultValue);
  RefreshLabel();
  if (moneyBag) return;
  Transform* button = transform().Find("Buy/GetButton");
  moneyBag = button ? button->gameObject().GetComponent<Button>() : nullptr;
  if (!moneyBag) {
    Log::Warning(Str(rewardContext_, ": no button Buy/GetButton on the bag's panel; the bag cannot be opened"));
    return;
  }
  moneyBag->AddListener([bag = Ref<MoneyBagPickup>(this)] {
    if (bag) bag->MoneyBagClicked();
  });
}

void MoneyBagPickup::OnDisable() { adPending_ = false; }

void MoneyBagPickup::MoneyBagClicked() {
  Device::Vibrate();
  RefreshLabel();
  adPending_ = true;
  ShowRewardedAd(rewardContext_);
}

bool MoneyBagPickup::cycleRunning() const { return IsInvoking(kRefilled); }

void MoneyBagPickup::Events_onRewardedVideoAdRewardedEvent() {
  if (cycleRunning()) {
    Log::Info(Str(rewardContext_, ": a reward while the bag is paying out or empty is ignored"));
    return;
  }
  if (!adPending_) {
    Log::Info(Str(rewardContext_, ": a reward the bag did not ask for is ignored"));
    return;
  }
  adPending_ = false;
  SetZoneEnabled(false);
  ShowObject(MoneyEffect.get(), true);
  ShowObject(BuyGroup(), false);
  PayPickupCoins(rewardContext_, moneyValue);
  // The bag opens and pays again, the raised value this time (so V and then V + 250 in all).
  if (Animator* opening = Model() ? Model()->GetComponent<Animator>() : nullptr) opening->SetTrigger("trigger");
  moneyValue = SaturatingAdd(moneyValue, kRaise);
  WriteMoneyValue(moneyValue);
  PayPickupCoins(rewardContext_, moneyValue);
  // Delayed calls rather than routines: the cycle must finish even if the panel is hidden meanwhile.
  Invoke(kEmptied, kPayoutSeconds, [this] { Emptied(); });
  Invoke(kRefilled, kPayoutSeconds + kEmptySeconds, [this] { Refilled(); });
}

void MoneyBagPickup::Emptied() {
  ShowObject(Model(), false);
  ShowObject(MoneyEffect.get(), false);
}

void MoneyBagPickup::Refilled() {
  RefreshLabel();
  // The zone's fresh contact shows the panel again if the character still stands at the bag.
  gameObject().SetActive(false);
  SetZoneEnabled(true);
  ShowObject(BuyGroup(), true);
  ShowObject(Model(), true);
}

void MoneyBagPickup::RefreshLabel() {
  if (text) text->text = Str(moneyValue, "$");
}

GameObject* MoneyBagPickup::Root() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().CompareTag("MoneyBag")) return &t->gameObject();
  return nullptr;
}

GameObject* MoneyBagPickup::Model() const {
  GameObject* root = Root();
  Transform* model = root ? root->transform().Find(kMoneyBagModel) : nullptr;
  return model ? &model->gameObject() : nullptr;
}

GameObject* MoneyBagPickup::BuyGroup() const {
  Transform* buy = transform().Find("Buy");
  return buy ? &buy->gameObject() : nullptr;
}

void MoneyBagPickup::SetZoneEnabled(bool enabled) {
  GameObject* root = Root();
  BoxCollider* zone = root ? root->GetComponent<BoxCollider>() : nullptr;
  if (!zone) {
    Log::Warning(Str(rewardContext_, ": the bag has no root tagged MoneyBag with a box collider"));
    return;
  }
  zone->SetEnabled(enabled);
}

}  // namespace kf
