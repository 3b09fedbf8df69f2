#include "kite/TutorialManagerGP.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Log.h"
#include "engine/ui/UI.h"
#include "kite/SPGameManager.h"

namespace kf {

InstanceRef<TutorialManagerGP> TutorialManagerGP::instance;

namespace {
void Say(const std::string& what) { Log::Info(Str("TutorialManagerGP: ", what)); }
}  // namespace

// --- the walk-through ---

void TutorialManagerGP::OnEnable() {
  instance = this;
  // Shown again for the guided fight, or while it already restarts or has finished: the
  // walk-through stays where it is.
  if (PlayerDataManager::Record().TutotialCompleted || phase_ == Phase::Restarting || phase_ == Phase::Finished) return;
  StartWalkThrough();
}

void TutorialManagerGP::StartWalkThrough() {
  phase_ = Phase::WalkThrough;
  commandIndex = 0;
  ShowAvatar();
  for (size_t i = 0; i < Controls.size(); ++i) ShowControl(i, false);
  ShowControl(0, true);
  ShowInstruction(0);
  PointAt(0);
}

void TutorialManagerGP::NextCommond() {
  if (phase_ != Phase::WalkThrough || commandIndex >= kLastStep) return;
  Announce();
  ++commandIndex;
  const size_t step = static_cast<size_t>(commandIndex);
  ShowControl(step, true);
  PointAt(step);
  ShowInstruction(step);
}

void TutorialManagerGP::GroundHitTutorialStart() {
  if (phase_ != Phase::WalkThrough || commandIndex == 0) return;
  Announce();
  ShowInstruction(kGroundHitText);
  for (size_t i = 0; i < Controls.size(); ++i) ShowControl(i, false);
  RemoveArrow();
  commandIndex = 0;
  phase_ = Phase::Restarting;
  ReloadSoon();
}

void TutorialManagerGP::WalkThroughTutorialComplete() {
  if (phase_ == Phase::Finished) return;
  PlayerDataManager::Record().TutotialCompleted = true;
  PlayerDataManager::SaveData();
  Announce();
  ShowInstruction(kFinishedText);
  RemoveArrow();
  DrawOverEverything();
  phase_ = Phase::Finished;
  ReloadSoon();
}

// A delayed call, not a timed routine: it must outlast the tutorial being hidden meanwhile.
void TutorialManagerGP::ReloadSoon() {
  CancelInvoke("ReloadGamePlay");
  Invoke("ReloadGamePlay", kReloadSeconds, [this] { world().LoadScene(kGamePlayScene); });
}

// --- the guided fight ---

void TutorialManagerGP::PeachTutorial() {
  guiding_ = true;
  if (CountTxt) CountTxt->gameObject().SetActive(true);
  ShowAvatar();
  ShowInstruction(kGuidedFightText);
  PointAt(kCutButton);
}

void TutorialManagerGP::ShowPressesLeft(int left) {
  if (CountTxt) CountTxt->text = Str(left);
}

void TutorialManagerGP::PeachTutorialComplete() {
  guiding_ = false;
  if (CountTxt) CountTxt->gameObject().SetActive(false);
  RemoveArrow();
  // A first fight in the middle of the walk-through: the walk-through goes on from its step.
  if (phase_ == Phase::WalkThrough) {
    ShowInstruction(static_cast<size_t>(commandIndex));
    PointAt(static_cast<size_t>(commandIndex));
    return;
  }
  gameObject().SetActive(false);
}

// --- the hooks ---

// A scene without a walk-through (the character yard, a test's field) has nothing to advance.
void TutorialManagerGP::TutorialHook(int k) {
  if (PlayerDataManager::Record().TutotialCompleted || k < 0) return;
  TutorialManagerGP* tutorial = instance.get();
  if (!tutorial || tutorial->ControlShown(static_cast<size_t>(k))) return;
  tutorial->NextCommond();
}

// --- what the steps show ---

bool TutorialManagerGP::ControlShown(size_t index) const {
  return index < Controls.size() && Controls[index] && Controls[index]->activeInHierarchy();
}

void TutorialManagerGP::ShowControl(size_t index, bool shown) {
  if (index < Controls.size() && Controls[index]) Controls[index]->SetActive(shown);
}

void TutorialManagerGP::ShowInstruction(size_t index) {
  if (index >= CommondTxts.size()) {
    Say(Str("no instruction ", index, " (", CommondTxts.size(), " known); the last one stays"));
    return;
  }
  if (TutorialTxt) TutorialTxt->text = CommondTxts[index];
}

void TutorialManagerGP::ShowAvatar() {
  SPGameManager* manager = SPGameManager::instance.get();
  const int avatar = PlayerDataManager::Record().PlayerAvatar;
  if (!PlayerAvatarImg || !manager) return;
  if (avatar < 0 || static_cast<size_t>(avatar) >= manager->AvatarSprite.size()) {
    Say(Str("PlayerAvatar ", avatar, " is not one of the ", manager->AvatarSprite.size(), " avatars; the picture stays"));
    return;
  }
  PlayerAvatarImg->sprite = manager->AvatarSprite[static_cast<size_t>(avatar)];
}

void TutorialManagerGP::PointAt(size_t index) {
  RemoveArrow();
  GameObject* control = index < Controls.size() ? Controls[index].get() : nullptr;
  if (!control || !ArrowTemplate) {
    Say(Str("nothing to point at for control ", index));
    return;
  }
  ArrowClone = world().Instantiate(ArrowTemplate, &control->transform());
}

void TutorialManagerGP::RemoveArrow() {
  if (ArrowClone) world().Destroy(ArrowClone.get());
  ArrowClone = nullptr;
}

// The closing words come with the factories panel that ends the walk-through: they must read over
// it, and over any other panel, for the seconds until the reload.
void TutorialManagerGP::DrawOverEverything() {
  Canvas* own = nullptr;
  for (Transform* t = &transform(); t && !own; t = t->parent()) own = t->gameObject().GetComponent<Canvas>();
  if (!own) return;
  int top = own->sortingOrder;
  for (const Canvas* canvas : world().FindObjectsOfType<Canvas>())
    if (canvas != own) top = std::max(top, canvas->sortingOrder + 1);
  own->sortingOrder = top;
}

void TutorialManagerGP::Announce() {
  if (auto* appear = GetComponent<Animator>()) {
    const std::string state = appear->GetCurrentState().name;
    if (!state.empty()) appear->Play(state, 0.0f);
  }
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

}  // namespace kf
