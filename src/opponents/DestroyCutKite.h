#pragma once
// The kite a cut leaves behind. It drifts down on its falling animation for 7 seconds, then drops
// under gravity; touching the ground sends its ground opponent running for it and offers the pet
// chase. Whoever reaches it first takes it: the player (30 coins), the pet, or the ground opponent,
// and scenery or the world's edge count as the opponent's. A kite is taken once: the first capture
// wins, and any contact or arrival after it only writes a log line (a frame of several physics
// steps can bring the player's character, a second collider of the player and the pet onto it
// together).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace kf {

class OpponentController;

class DestroyCutKite : public Component {
 public:
  /// Sound of the kite touching the ground or the player.
  std::shared_ptr<const AudioClip> GroundCollidClip;
  /// The ground opponent that lost this kite: the one the player's line cut last.
  Ref<OpponentController> oppScript;

  /// Seconds of the drift before gravity takes the kite.
  static constexpr float kFallSeconds = 7.0f;
  /// What the player earns for walking into the kite.
  static constexpr int kPlayerCoins = 30;

  void OnEnable() override;
  void OnCollisionEnter(const Contact& contact) override;

  /// Takes the kite for `who`: true for the first taker, false (with a log line) for anyone after.
  bool Claim(const std::string& who);
  bool taken() const { return !takenBy_.empty(); }
  /// Who took the kite ("" while nobody has).
  const std::string& takenBy() const { return takenBy_; }
  /// The fall is over: gravity on, the falling animation off.
  bool dropping() const;
  /// The pet has reached the kite: it takes it as on touching it (true), unless somebody took it
  /// first (false).
  bool PetTakes();

 private:
  void CollectedByPlayer();
  void Landed();
  void LostToScenery();
  void TakenByPet();
  /// Gravity on and the falling animation off: the kite drops under physics from here.
  void Drop();
  void PlayContactSound();
  void HideChaseButton();
  void SendOpponentHome();
  /// Removes the whole cut kite (this body's parent when it has one).
  void RemoveKite();
  /// The pet's side of a pet capture: the kite in the mouth of the player's pet.
  void PetWithKite();
  /// The ground opponent whose kite the player's line cut last, or nullptr.
  static OpponentController* OpponentOfLastCut();

  std::string takenBy_;
};

}  // namespace kf
