/*
 * Keeps two arrow buttons in step with a scroll view by reading its position back every frame, so
 * no source of scrolling has to report here.
 */
#include "menus/CataloguePager.h"

#include "engine/scene/GameObject.h"

namespace kf {

void CataloguePager::Turn(int pages) {
  if (view) view->ScrollBy({pageWidth * static_cast<float>(pages), 0.0f});
  ShowArrows();
}

void CataloguePager::OnEnable() { ShowArrows(); }

void CataloguePager::LateUpdate() { ShowArrows(); }

void CataloguePager::ShowArrows() {
  if (!view) return;
  const float scrolled = view->scrollPosition().x, end = view->maxScrollPosition().x;
  // Half a pixel of slack absorbs rounding: with an end of 300, next greys from 299.5 on.
  const bool scrolls = end > 0.5f;
  for (Button* arrow : {previous.get(), next.get()})
    if (arrow && arrow->gameObject().activeSelf() != scrolls) arrow->gameObject().SetActive(scrolls);
  if (previous) previous->interactable = scrolled > 0.5f;
  if (next) next->interactable = scrolled < end - 0.5f;
}

}  // namespace kf
