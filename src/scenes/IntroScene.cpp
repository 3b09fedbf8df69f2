#include "scenes/IntroScene.h"

#include "behaviours/BirdFly.h"
#include "behaviours/Checkpoint.h"
#include "behaviours/CutSceneController.h"
#include "behaviours/FollowPlayer.h"
#include "behaviours/FollowTargetCamera.h"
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
  float skyTurnSpeed = 1.5f;      // degrees a second
  float cameraTurnSpeed = 2.0f;   // the view turns after the hero, gently
  float checkpointRadius = 2.0f;  // the second line is told when the hero passes the far side
  glm::vec2 captionSize{1000, 90};
};

/// The hero: circles the centre, its face always to the camera (and the sky turning slowly
/// behind it), and passes through the checkpoint on the far side.
GameObject* BuildHero(World& world, const IntroSceneValues& v, GameObject& camera) {
  GameObject* centre = world.CreateObject("KitePivot");
  centre->transform().SetPosition(v.circleCentre);
  GameObject* hero = world.CreateObject("HeroKite");
  hero->transform().SetPosition(v.circleCentre + glm::vec3(v.circleRadius, 0, 0));
  GameObject* facing = world.CreateObject("HeroFace", &hero->transform());
  facing->transform().SetLocalScale(glm::vec3(v.heroScale));
  auto* look = facing->AddComponent<FollowPlayer>();
  look->Target = &camera;
  look->SkyRotateSpeed = v.skyTurnSpeed;
  if (Template kite = ArtKit::Get().FindTemplate("Kite")) {
    GameObject* model = world.Instantiate(kite, &facing->transform());
    model->transform().SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});  // leaning back into the wind
    if (Transform* picture = model->transform().Find("KiteFace"))
      if (auto* renderer = picture->gameObject().GetComponent<MeshRenderer>())
        renderer->material()->mainTexture = ArtKit::Get().KiteTexture(5);
  }
  auto* circling = hero->AddComponent<BirdFly>();
  circling->RopePoint = centre;
  circling->speed = v.circleSpeed;
  auto* body = hero->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  hero->AddComponent<SphereCollider>()->radius = 0.4f;
  return hero;
}

/// A line of the story on a dark strip that reads over the sky and the village.
GameObject* Caption(Widget& parent, const std::string& name, const char* key, const IntroSceneValues& v) {
  Panel* strip = ui::MakePanel(parent, name, {0.5f, 1.0f}, {0, -150}, v.captionSize, glm::vec4(glm::vec3(palette::kUiText), 0.8f));
  strip->cornerRadius = v.captionSize.y * 0.5f;
  strip->raycastTarget = false;
  Text* caption = ui::MakeText(*strip, name + "Text", "", {0.5f, 0.5f}, {0, 0}, v.captionSize - glm::vec2(60, 16), 44);
  caption->bold = true;
  caption->color = palette::kUiPanel;
  caption->gameObject().AddComponent<TextTranslator>()->key = key;
  return &strip->gameObject();
}
}  // namespace

void BuildIntroScene(World& world) {
  const IntroSceneValues v;
  AddMusicHolder(world);
  AddSoundObject(world);
  AddBackKey(world, kMenuScene);
  AddGraphicsQuality(world);
  BuildVillageBackdrop(world, BackdropValues{});
  GameObject* camera = world.FindWithTag("MainCamera");
  if (camera) {
    GameObject* hero = BuildHero(world, v, *camera);
    auto* follow = camera->AddComponent<FollowTargetCamera>();
    follow->TargetObject = hero;
    follow->RotationSpeed = v.cameraTurnSpeed;
  }

  Canvas* canvas = ui::MakeCanvas(world, "IntroCanvas");
  // The first line leaves after a while; the second comes when the hero passes the checkpoint.
  GameObject* firstLine = Caption(*canvas, "IntroCaption1", "intro.caption1", v);
  firstLine->AddComponent<destroyClone>();
  GameObject* secondLine = Caption(*canvas, "IntroCaption2", "intro.caption2", v);
  secondLine->SetActive(false);
  GameObject* ring = world.CreateObject("Checkpoint");
  ring->transform().SetPosition(v.circleCentre - glm::vec3(v.circleRadius, 0, 0));
  auto* trigger = ring->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = v.checkpointRadius;
  ring->AddComponent<Checkpoint>()->CheckpointActivated.push_back([first = Ref<GameObject>(firstLine), secondLine] {
    if (first) first->SetActive(false);
    secondLine->SetActive(true);
  });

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
