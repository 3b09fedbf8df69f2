// The kites drifting behind the menu keep to the sky around the buttons and titles at every window
// shape, all through their sway. (The play field's sky has the opponents' kites instead.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/UILayout.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

// An upper bound of the width of a line of the UI's font, in ems a character (its real average
// is under 0.5), so a text's box is narrowed to where its letters can be.
constexpr float kMaxEmsPerCharacter = 0.6f;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// Where the widget's ink can be: a text's line, a control's or a panel's whole box.
ScreenRect InkOf(const PlacedWidget& placed, float scale) {
  const auto* text = dynamic_cast<const Text*>(placed.widget);
  if (!text) return placed.rect;
  const float width = std::min(placed.rect.w, kMaxEmsPerCharacter * text->fontSize * scale * text->text.size());
  const float height = std::min(placed.rect.h, text->fontSize * scale);
  return {placed.rect.x + (placed.rect.w - width) * 0.5f, placed.rect.y + (placed.rect.h - height) * 0.5f, width, height};
}

/// The screen box of every mesh under a drifting kite (face, spars, tail).
ScreenRect ScreenBoxOf(GameObject& kite, const Camera& camera, float w, float h) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  std::vector<GameObject*> todo{&kite};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (int i = 0; i < o->transform().childCount(); ++i) todo.push_back(&o->transform().GetChild(i)->gameObject());
    auto* r = o->GetComponent<MeshRenderer>();
    if (!r || !r->mesh || !o->activeInHierarchy()) continue;
    const glm::mat4& toWorld = o->transform().localToWorldMatrix();
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 local((c & 1) ? r->mesh->boundsMax.x : r->mesh->boundsMin.x,
                            (c & 2) ? r->mesh->boundsMax.y : r->mesh->boundsMin.y,
                            (c & 4) ? r->mesh->boundsMax.z : r->mesh->boundsMin.z);
      const glm::vec3 p = camera.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)), w, h);
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class DriftingKitesTest : public test::GameTest {};

TEST_F(DriftingKitesTest, StayInTheSkyClearOfEveryWidgetAtEveryWindowShape) {
  const glm::vec2 sizes[] = {{1280, 720}, {800, 480}, {320, 240}};
  RegisterGameScenes(world());
  PlayerDataManager::Record().Login = 1;  // the main page, not the name entry's card over it
  for (const char* scene : {kMenuScene}) {
    world().LoadSceneNow(scene);
    const Camera* camera = Camera::Main(world());
    ASSERT_NE(camera, nullptr) << scene;
    std::vector<GameObject*> kites = world().FindAll("DriftingKite");
    ASSERT_FALSE(kites.empty()) << scene;
    for (int frame = 0; frame < 240; frame += 8) {  // four seconds of sway and bob
      Frames(8);
      for (const glm::vec2& size : sizes) {
        UILayout layout;
        layout.Collect(world(), size.x, size.y);
        for (size_t k = 0; k < kites.size(); ++k) {
          const ScreenRect kite = ScreenBoxOf(*kites[k], *camera, size.x, size.y);
          EXPECT_TRUE(kite.x >= 0 && kite.y >= 0 && kite.x + kite.w <= size.x && kite.y + kite.h <= size.y)
              << scene << " kite " << k << " leaves the " << size.x << "x" << size.y << " screen";
          for (const PlacedWidget& placed : layout.widgets()) {
            const ScreenRect ink = InkOf(placed, layout.scale());
            if (ink.w >= size.x && ink.h >= size.y) continue;  // a see-through page
            EXPECT_FALSE(Overlap(kite, ink)) << scene << " kite " << k << " crosses "
                                             << placed.widget->gameObject().name << " at " << size.x << "x" << size.y;
          }
        }
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kf
