#include "scenes/IntroScene.h"

#include "behaviours/BirdFly.h"
#include "behaviours/Checkpoint.h"
#include "behaviours/CutSceneController.h"
#include "behaviours/FlyingInRandom.h"
#include "behaviours/FollowPlayer.h"
#include "behaviours/destroyClone.h"
#include "core/SceneNames.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "render/ArtKit.h"
#include "render/Palette.h"
#include "scenes/Backdrop.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"
#include "settings/TextTranslator.h"

namespace kf {
namespace {
struct IntroSceneValues {
  glm::vec3 circleCentre{0.0f, 15.0f, 30.0f};  // the hero kite circles round this point...
  float circleRadius = 9.0f;                    // ...this far out...
  float circleSpeed = 36.0f;                    // ...at this many degrees a second
  float heroScale = 3.2f;
  float skyTurnSpeed = 1.5f;                    // degrees a second
  // Small kites flitting about in the plane behind the hero.
  std::vector<glm::vec3> fliers{{-14.0f, 20.0f, 44.0f}, {13.0f, 22.0f, 46.0f}, {2.0f, 26.0f, 52.0f}};
  float flierScale = 1.6f;
  float checkpointRadius = 2.0f;  // the second line is told when the hero passes the far side
  glm::vec2 captionSize{1000, 90};
};

GameObject* KiteModel(World& world, const std::string& name, glm::vec3 at, float scale, int face) {
  GameObject* holder = world.CreateObject(name);
  holder->transform().SetPosition(at);
  holder->transform().SetLocalScale(glm::vec3(scale));
  if (Template kite = ArtKit::Get().FindTemplate("Kite")) {
    GameObject* model = world.Instantiate(kite, &holder->transform());
    model->transform().SetLocalEulerAngles({-15.0f, 180.0f, 0.0f});
    if (Transform* picture = model->transform().Find("KiteFace"))
      if (auto* renderer = picture->gameObject().GetComponent<MeshRenderer>())
        renderer->material()->mainTexture = ArtKit::Get().KiteTexture(face % ArtKit::kKiteCount);
  }
  return holder;
}

/// The hero: circles the centre and passes through the checkpoint on the far side.
GameObject* BuildHero(World& world, const IntroSceneValues& v) {
  GameObject* centre = world.CreateObject("KitePivot");
  centre->transform().SetPosition(v.circleCentre);
  GameObject* hero = KiteModel(world, "HeroKite", v.circleCentre + glm::vec3(v.circleRadius, 0, 0), v.heroScale, 5);
  auto* circling = hero->AddComponent<BirdFly>();
  circling->RopePoint = centre;
  circling->speed = v.circleSpeed;
  auto* body = hero->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  hero->AddComponent<SphereCollider>()->radius = 0.4f;
  return hero;
}

void BuildFliers(World& world, const IntroSceneValues& v) {
  int face = 11;
  for (const glm::vec3& at : v.fliers) {
    GameObject* flier = KiteModel(world, "FlyingKite", at, v.flierScale, face += 7);
    auto* body = flier->AddComponent<Rigidbody>();
    body->useGravity = false;
    flier->AddComponent<SphereCollider>()->radius = 0.3f;
    flier->AddComponent<FlyingInRandom>();
  }
}

Text* Caption(Widget& parent, const std::string& name, const char* key, float y, const IntroSceneValues& v) {
  Text* caption = ui::MakeText(parent, name, "", {0.5f, 1.0f}, {0, y}, v.captionSize, 48);
  caption->bold = true;
  caption->color = palette::kUiPanel;
  caption->gameObject().AddComponent<TextTranslator>()->key = key;
  return caption;
}
}  // namespace

void BuildIntroScene(World& world) {
  const IntroSceneValues v;
  AddMusicHolder(world);
  AddSoundObject(world);
  AddBackKey(world, kMenuScene);
  AddGraphicsQuality(world);
  BuildVillageBackdrop(world, BackdropValues{});
  GameObject* hero = BuildHero(world, v);
  BuildFliers(world, v);
  if (GameObject* camera = world.FindWithTag("MainCamera")) {
    auto* follow = camera->AddComponent<FollowPlayer>();
    follow->Target = hero;
    follow->SkyRotateSpeed = v.skyTurnSpeed;
  }

  Canvas* canvas = ui::MakeCanvas(world, "IntroCanvas");
  // The first line leaves after a while; the second comes when the hero passes the checkpoint.
  Caption(*canvas, "IntroCaption1", "intro.caption1", -140, v)->gameObject().AddComponent<destroyClone>();
  Text* second = Caption(*canvas, "IntroCaption2", "intro.caption2", -140, v);
  second->gameObject().SetActive(false);
  GameObject* ring = world.CreateObject("Checkpoint");
  ring->transform().SetPosition(v.circleCentre - glm::vec3(v.circleRadius, 0, 0));
  auto* trigger = ring->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = v.checkpointRadius;
  GameObject* secondLine = &second->gameObject();
  ring->AddComponent<Checkpoint>()->CheckpointActivated.push_back([secondLine] { secondLine->SetActive(true); });

  Panel* loading = ui::MakeFullPanel(*canvas, "LoadingObj", palette::kSkyTop);
  // Set now: the screen is shown in the very frame the menu is opened.
  Text* wait = ui::MakeText(*loading, "LoadingText", Localization::Text("intro.loading"), {0.5f, 0.5f}, {0, 0},
                            {800, 90}, 56);
  wait->bold = true;
  wait->color = palette::kUiPanel;
  loading->gameObject().SetActive(false);

  auto* controller = world.CreateObject("CutSceneController")->AddComponent<CutSceneController>();
  controller->LoadingObj = &loading->gameObject();
  Button* skip = ui::MakeButton(*canvas, "PlayGame", "", {1.0f, 1.0f}, {-24, -24}, {220, 96},
                                [controller] { controller->PlayGame(); });
  skip->gameObject().AddComponent<TextTranslator>()->key = "intro.skip";
}

}  // namespace kf
