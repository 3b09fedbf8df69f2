/*
 * Adds a listener to the scene's buttons once, at start; it checks the source again at every click
 * and stays silent if that is gone, disabled or without a clip.
 */
#include "settings/InterfaceSounds.h"

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace kf {

void InterfaceSounds::Start() {
  if (!clickSound) clickSound = GetComponent<AudioSource>();
  for (Button* button : world().FindObjectsOfType<Button>(true))
    button->AddListener([source = clickSound] {
      if (source && source->isActiveAndEnabled() && source->clip) source->PlayOneShot(source->clip);
    });
}

}  // namespace kf
