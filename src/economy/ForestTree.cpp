/*
 * Switches a tree between its standing and felled looks and answers axe blows with a shake and a
 * burst of chips. The constructor only prepares the hiding of the chips; each blow shows them and
 * starts that timer.
 */
#include "economy/ForestTree.h"

#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"

namespace kf {

ForestTree::ForestTree() {
  chips_.Wait(kChipSeconds).Then([this] {
    if (GameObject* chips = Child(1)) chips->SetActive(false);
  });
}

GameObject* ForestTree::Child(int index) const {
  Transform* child = transform().GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

// A part that is absent is skipped, and the others still switch.
void ForestTree::TreeStatus(bool isTreeCut) {
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(!isTreeCut);
  if (auto* volume = GetComponent<BoxCollider>()) volume->SetEnabled(!isTreeCut);
  if (GameObject* felled = Child(0)) felled->SetActive(isTreeCut);
}

void ForestTree::OnTriggerEnter(const Contact& contact) {
  if (contact.otherName != "Axe") return;
  if (auto* animator = GetComponent<Animator>()) animator->Play("TreeCutAnim");
  GameObject* chips = Child(1);
  if (!chips) return;
  chips->SetActive(true);
  chips_.Start();  // a blow while chips fly starts their two seconds again
}

}  // namespace kf
