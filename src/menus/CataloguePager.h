#pragma once
// Page arrows beside a sideways catalogue: each press scrolls the list by one page, an arrow with
// nothing more to show is greyed, and both go when the whole list fits. A finger's drag and the
// mouse wheel scroll the same list.
#include "engine/scene/Component.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UI.h"

namespace kf {

class CataloguePager : public Component {
 public:
  Ref<ScrollView> view;
  Ref<Button> previous, next;
  /// How far a page scrolls, reference pixels: whole columns, so a page starts on a column.
  float pageWidth = 0.0f;

  /// Scrolls a page forward (+1) or back (-1).
  void Turn(int pages);
  /// The arrows are right as soon as the list shows, and follow a drag or the wheel.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowArrows();
};

}  // namespace kf
