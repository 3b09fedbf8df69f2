#pragma once
// The player's kite line and the line fight. The line is one thin box per anchor point, laid
// every frame from the anchor to the line's far end in the colour of the thread the player bought.
// When its first segment touches an opponent's "Enemy" line a fight begins: the kite controls give
// way to the cut button and the strength bar drains; seven presses before the bar is empty cut the
// opponent's kite loose, an empty bar ends the game. It also carries caught kites on the line and
// pays for them when the line is reeled in.
#include <cstdint>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace kf {

class AudioSource;
class CharacterController;
class HelicopterController;
class OpponentController;
class PlayerHealth;
class SPGameManager;

class PlayerRope : public Component {
 public:
  /// One material per thread, by the profile's ThreadTexture.
  std::vector<MaterialPtr> ThreadMaterial;
  /// Width and depth of every segment, world units.
  float radius = 0.05f;
  /// The line's far end this frame: the "PlayerPoint" object, or in a fight the touched segment.
  Ref<GameObject> mainPoint;
  /// The cut button.
  Ref<GameObject> PeachButton;
  /// Shown for 2 seconds after caught kites were paid for.
  Ref<GameObject> KiteCollectedPanel;
  /// Hint shown 1.5 seconds after a kite was caught, for 3 seconds.
  Ref<GameObject> CollectKitePopUpMessage;
  /// The line's anchor points on the kite.
  std::vector<Ref<GameObject>> points;
  /// The kite controls hidden during a fight.
  std::vector<Ref<GameObject>> MoveButtons;
  MeshPtr cubeMesh;
  Ref<PlayerHealth> playerHealth;

 private:
  std::vector<Ref<GameObject>> ringObjects;

 public:
  /// The thread used when the line was built.
  int32_t selectedThreadTex = 0;
  /// The launch is running: no fight can begin.
  bool isStart = true;
  /// A fight has begun and its cool-down has not ended: no new fight can begin.
  bool isWaitTime = false;
  /// A line fight is running.
  bool isPeach = false;

 private:
  Ref<GameObject> KiteOnPech;

 public:
  Template CaughtKiteTemplate;
  /// The winder in the player's hand; its second material shows the thread.
  Ref<MeshRenderer> FirkiMat;

 private:
  Ref<GameObject> cutKite;
  Ref<GameObject> caughtKiteObj;

 public:
  /// Holder of the caught kites: the kite object's second child.
  Ref<GameObject> CaughtKiteTrans;
  bool isKiteCaught = false;
  int32_t CaughtKiteNumbers = 0;
  Ref<SPGameManager> GmScript;
  Ref<HelicopterController> HeliScript;
  /// The ground opponent whose kite was cut last.
  Ref<GameObject> OpponentPlayerOnPach;
  Ref<CharacterController> tpsBasicBeScript;
  /// Line strength lost per 1/60 s of game time in the running fight.
  float randomHealthDecution = 0.0f;
  /// The crossed lines rubbing, looped through every fight; the snap of the cut.
  Ref<AudioSource> RubSound;
  Ref<AudioSource> CutSound;

 private:
  int32_t count = 0;

 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;

  void StartFalse();
  void CutButton();
  /// Lays every segment from its anchor to the line's far end. Besides every frame, the kite
  /// controller calls it after each physics step's move: the segments are the kite's children and
  /// would otherwise turn with the kite's sway about its pivot, so the step's contacts would see a
  /// line swung metres off the one drawn.
  void LayLine();
  void KiteCaught();
  void CaughtKiteCollected();

  /// Presses of the cut button in the running fight.
  int32_t presses() const { return count; }
  /// The segment holders, one per anchor point.
  const std::vector<Ref<GameObject>>& segments() const { return ringObjects; }
  /// The opponent kite cut last, or nullptr.
  GameObject* lastCutKite() const { return cutKite.get(); }
  /// The opponent line segment touched in the running fight, or nullptr.
  GameObject* touchedLine() const { return KiteOnPech.get(); }
  /// The controller of the ground opponent whose kite was cut last, or nullptr.
  OpponentController* LastCutOpponent() const;

 private:
  const MaterialPtr& ThreadMaterialInUse();
  void Drain();
  void BeginFight(GameObject& touched);
  void Cut();
  /// Ends the running fight: cut button away, controls back, bar full, presses from 0, and the
  /// cool-down before the next fight.
  void EndFight();
  void LoseFight();
  /// The rub sounds exactly while a fight runs, however it ends.
  void SoundTheRub();
  void ShowMoveButtons(bool shown);
  void StartCoolDown();
  GameObject* FirstChildOf(GameObject* object) const;

  RoutineId coolDown_ = 0;
  bool threadReported_ = false;
};

}  // namespace kf
