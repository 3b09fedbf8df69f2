#pragma once
// Showing and hiding the menu's panels through references that may be empty (a panel the scene
// does not have, or one already destroyed): an empty reference is left alone.
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace kf {

inline void ShowPanel(const Ref<GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace kf
