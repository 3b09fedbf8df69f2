#pragma once
// One tree of the forest. It carries its mesh, a trigger volume the woodcutter's axe swings
// through, an animator with the state "TreeCutAnim" (the tree shaking under a blow), a first child
// (the felled look: stump and trunk) and a second child (the chips flying while the axe strikes).
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace kf {

class ForestTree : public Component {
 public:
  static constexpr float kChipSeconds = 2.0f;

  ForestTree();

  /// Standing (mesh and volume on, felled look hidden) or felled (the other way round).
  void TreeStatus(bool isTreeCut);
  /// A blow of the object named "Axe": the tree shakes and chips fly for two seconds.
  void OnTriggerEnter(const Contact& contact) override;

 private:
  GameObject* Child(int index) const;
  Sequence chips_{*this};
};

}  // namespace kf
