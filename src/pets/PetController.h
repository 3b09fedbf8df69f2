#pragma once
// A pet dog of the gameplay world. The player's pet (`isPet`) walks after the player whenever the
// player moves and sits down once it has caught up; sent after a landed cut kite it runs to it,
// takes it in its mouth, brings it back and hands it in for 20 coins when it sits by the player.
// The other pets walk to their home spots and sit there.
//
// A chase is for one kite: ChaseKite latches the cut kite it runs for, and the ground opponent sent
// home when the pet takes it is that kite's own, so kites cut after the chase began change neither.
// A chase with no cut kite left to run for (taken, or gone, while the chase advertisement played)
// turns into following the player and pays nothing.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace kf {

class Animator;
class DestroyCutKite;
class NavMeshAgent;

class PetController : public Component {
 public:
  /// Whom the pet follows: the player character.
  Ref<GameObject> Target;
  /// The body of the cut kite cut last (set by the cut); a chase latches it.
  Ref<GameObject> KiteTartget;
  /// The pet's own agent and animation, taken when it becomes active.
  Ref<NavMeshAgent> PetnavAget;
  Ref<Animator> petAnimator;
  /// Walking after the player.
  bool isFollowingPlayer = false;
  /// A pet that is not the player's has reached its home spot.
  bool isReachedHomePosition = false;
  /// Running for a cut kite.
  bool isFollowingKite = false;
  /// This is the player's pet.
  bool isPet = false;
  /// [0] barked as a chase starts, [1] three seconds later.
  std::vector<std::shared_ptr<const AudioClip>> SoundClips;
  /// Carrying a kite in its mouth.
  bool isPetWithKite = false;
  /// The kite shown in the pet's mouth; the cut gives it the cut kite's picture.
  Ref<GameObject> PetKiteInMouth;
  /// Playback speed of the walk while walking or running.
  float AnimSpeed = 1.0f;
  /// How far short of the player or the kite the pet stops.
  float StopDistance = 2.0f;
  /// The pet's home spot.
  Ref<GameObject> PetHomePosition;

  /// What a carried kite pays when the pet sits down by the player.
  static constexpr int kKiteCoins = 20;
  /// How far short of its home spot a pet stops, and counts as home.
  static constexpr float kHomeDistance = 3.0f;
  /// Seconds between the two barks of a chase.
  static constexpr float kSecondBarkSeconds = 3.0f;

  void OnEnable() override;
  void Update() override;

  /// Starts or keeps following the player (only the player's pet does).
  void PetFollowPalyer();
  /// Follows the player unless chasing a kite; the walking character's hooks call it every frame
  /// the player moves.
  void CheckForFollow();
  /// Runs for the cut kite cut last, barking twice; with none left to take, follows the player.
  void ChaseKite();
  /// Shows the kite in the mouth; it is paid for when the pet next sits by the player.
  void PetWithKite();
  /// The pet controller on `pet`, or null.
  static PetController* Of(GameObject* pet) { return pet ? pet->GetComponent<PetController>() : nullptr; }
  /// The pet controller of the running gameplay manager's pet, or null when there is none.
  static PetController* OfPlayer();
  /// The cut kite this chase runs for (empty when not chasing).
  GameObject* chasedKite() const { return chased_.get(); }

 private:
  void SitIdle();
  void GoBackToHomePosition();
  void FollowKite();
  /// The pet is at the chased kite and takes it.
  void TakeChasedKite(DestroyCutKite& kite);
  /// Gives up a chase whose kite is gone and goes back to the player.
  void AbandonChase();
  /// Walks toward `at`, re-planning only when the goal has moved; false when it cannot be reached.
  bool WalkTo(const glm::vec3& at, float stoppingDistance);
  /// Within `distance` of the goal along a path really computed for it.
  bool Arrived(float distance) const;
  void SetWalking(bool walking);
  void Bark(size_t clip);
  /// The cut kite component of a kite that is still there to be taken, or null.
  static DestroyCutKite* Takeable(GameObject* kiteBody);

  Ref<GameObject> chased_;
};

}  // namespace kf
