#include "scenes/GamePlayScene.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/graphics/Graphics.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/physics/Collider.h"
#include "kite/GroundCollisionDetector.h"
#include "kite/HelicopterController.h"
#include "kite/KiteViewFraming.h"
#include "kite/PlayerRope.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerFootsteps.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/CashPickupBuilder.h"
#include "kite/KiteTextures.h"
#include "menus/KiteShopGP.h"
#include "scenes/FactoriesPanelBuilder.h"
#include "scenes/GamePlayHud.h"
#include "scenes/GamePlaySettings.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/FlockBuilder.h"
#include "scenes/GroundOpponentBuilder.h"
#include "scenes/PetBuilder.h"
#include "scenes/PlayerKiteBuilder.h"
#include "scenes/PlayerSounds.h"
#include "scenes/TutorialBuilder.h"
#include "scenes/PetShopBuilder.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {

/// Where the kite controls sit, for two thumbs: swoop, the control held most, in the bottom right
/// corner; let-out and pull-in stacked in the bottom left, where the joystick is while walking
/// (hidden while flying). Thumb-sized at 800 x 480, and clear of the messages in the middle.
struct KiteControlLayout {
  glm::vec2 swoopSize{240, 160};
  glm::vec2 lineSize{200, 120};
  float gap = 16;
  float edge = 24;
};

/// The two flying views the camera button switches between, from the character's feet. The kite
/// flies in the upright plane through the hand, up to 30 either side and above: the near view
/// stands back far enough to hold most of that plane with the character in it, the far view all
/// of it and the opponents' kites beyond.
struct FlyingViews {
  glm::vec3 nearFrom{0.0f, 4.0f, -24.0f}, nearAt{0.0f, 12.0f, 0.0f};
  glm::vec3 farFrom{0.0f, 8.0f, -40.0f}, farAt{0.0f, 15.0f, 0.0f};
  /// The launch, low behind the character: the whole of it and the kite climbing from its hand
  /// to where it starts flying, 12 above.
  glm::vec3 launchFrom{0.0f, 1.0f, -13.0f}, launchAt{0.0f, 5.5f, 0.0f};
  float fieldOfView = 60.0f;
};

glm::vec3 HeadingOf(float facing) {
  const float radians = glm::radians(facing);
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

GameObject* FlyingView(World& world, const std::string& name, GameObject& character, glm::vec3 from, glm::vec3 at,
                       float fieldOfView) {
  GameObject* view = world.CreateObject(name, &character.transform());
  view->tag = "MainCamera";  // only one of the views and the walking camera is active at a time
  view->transform().SetLocalPosition(from);
  view->transform().LookAt(character.transform().TransformPoint(at));
  view->AddComponent<Camera>()->fieldOfView = fieldOfView;
  view->SetActive(false);
  return view;
}

void FrameTheKite(GameObject& view, GameObject& character, GameObject* kite, glm::vec3 from, glm::vec3 at,
                  float fieldOfView) {
  auto* framing = view.AddComponent<KiteViewFraming>();
  framing->character = &character;
  framing->kite = kite;
  framing->from = from;
  framing->at = at;
  framing->fieldOfView = fieldOfView;
}

/// The kite views become the manager's camera views; the camera button shows one word for both.
void AddFlyingViews(World& world, GamePlayHud& hud, GameObject& character) {
  const FlyingViews v;
  std::vector<Ref<GameObject>>& controls = hud.manager->KiteControllsAry;
  if (controls.size() < 5) {
    Log::Warning("the kite controls have no camera views; flying shows no camera");
    return;
  }
  // The button's own label, drawn as every other button's.
  for (size_t view : {3u, 4u}) {
    if (!controls[view]) continue;
    Transform* button = controls[view]->transform().parent();
    if (auto* toggle = button ? button->gameObject().GetComponent<Button>() : nullptr) toggle->label = Tr("controls.view");
    controls[view]->SetActive(false);
  }
  controls[3] = FlyingView(world, "KiteViewNear", character, v.nearFrom, v.nearAt, v.fieldOfView);
  controls[4] = FlyingView(world, "KiteViewFar", character, v.farFrom, v.farAt, v.fieldOfView);
  // A long line takes the kite out of either view's own framing: both follow it.
  FrameTheKite(*controls[3], character, hud.manager->player.get(), v.nearFrom, v.nearAt, v.fieldOfView);
  FrameTheKite(*controls[4], character, hud.manager->player.get(), v.farFrom, v.farAt, v.fieldOfView);
  // The launch's own view: the walking camera is off for its two seconds, the kite views not on yet.
  hud.manager->FlyingAnimScene =
      FlyingView(world, "FlyingAnimScene", character, v.launchFrom, v.launchAt, v.fieldOfView);
}

void AddKiteControls(GamePlayHud& hud, PlayerKite& kite) {
  const KiteControlLayout l;
  constexpr glm::vec2 kBottomRight{1, 1}, kBottomLeft{0, 1};
  Widget& panel = *hud.kiteControlPanel;
  HoldButton* swoop = ui::MakeHoldButton(panel, "MoveCheck", Tr("controls.swoop"), kBottomRight, {-l.edge, -l.edge}, l.swoopSize);
  HoldButton* pullIn = ui::MakeHoldButton(panel, "Kheench", Tr("controls.pull_in"), kBottomLeft, {l.edge, -l.edge}, l.lineSize);
  HoldButton* letOut = ui::MakeHoldButton(panel, "Dheel", Tr("controls.let_out"), kBottomLeft,
                                          {l.edge, -l.edge - l.lineSize.y - l.gap}, l.lineSize);
  ConnectKiteControls(*kite.flight, swoop, letOut, pullIn);
  // The kite and its line are the launch control: up from the launch on (its animator is the
  // climb from the hand), stowed while walking.
  if (hud.manager->KiteControllsAry.size() > 1) hud.manager->KiteControllsAry[1] = kite.holder;
  kite.flight->DistanceText = hud.DistanceText;
  kite.flight->PlayerMoveBtn = hud.PlayerMoveBtn ? &hud.PlayerMoveBtn->gameObject() : nullptr;
  kite.flight->GmScript = hud.manager;
}

/// The strength bar as a slider over the HUD's bar, which stays as its backing.
void AddFightControls(GamePlayHud& hud, PlayerKite& kite) {
  // The line shows and hides the cut button itself, so the button's group stays up and the button
  // waits hidden for the fight.
  if (hud.fightControls) hud.fightControls->gameObject().SetActive(true);
  if (hud.PeachButton) hud.PeachButton->gameObject().SetActive(false);
  kite.line->PeachButton = hud.PeachButton ? &hud.PeachButton->gameObject() : nullptr;
  if (hud.PeachButton)
    hud.PeachButton->AddListener([line = Ref<PlayerRope>(kite.line)] {
      if (line) line->CutButton();
    });
  kite.line->MoveButtons = {&hud.kiteControlPanel->gameObject()};
  kite.line->GmScript = hud.manager;
  Transform* strip = hud.playerHealth ? hud.playerHealth->transform().parent() : nullptr;
  Panel* place = strip ? strip->gameObject().GetComponent<Panel>() : nullptr;
  if (!place) {
    Log::Warning("the HUD has no strength bar; the line's strength is not shown");
    return;
  }
  Image& backing = *hud.playerHealth;
  Slider* bar = ui::MakeSlider(*place, "StrengthSlider", {0.5f, 0.5f}, {0, 0}, backing.size);
  bar->interactable = false;
  bar->color = backing.color;
  backing.gameObject().SetActive(false);
  // The bar comes and goes with the fight; the line's strength is kept on the group that stays.
  AddStrengthBar(kite, *bar, hud.fightControls ? &hud.fightControls->gameObject() : nullptr);
}

/// The ground's trigger that ends the game when the player's kite touches it: a thin sheet over
/// the whole lawn, reaching a little above it so a kite skimming the grass counts.
void AddGroundContact(World& world, const GamePlayWorld& field, const GamePlaySceneValues& values) {
  if (!field.ground) return;
  GameObject* sheet = world.CreateObject("GroundContact", &field.ground->transform());
  auto* trigger = sheet->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {values.groundHalfSize * 2.0f, 0.8f, values.groundHalfSize * 2.0f};
  trigger->center = {0.0f, 0.2f, 0.0f};
  auto* thud = sheet->AddComponent<AudioSource>();
  thud->clip = Synth::Clip("ground_hit");
  thud->playOnAwake = false;
  sheet->AddComponent<GroundCollisionDetector>();
}

void AddOpponents(World& world, const GamePlaySceneValues& values) {
  const GroundOpponentValues opponent;
  int number = 0;
  for (const Post& post : values.opponentPosts)
    BuildGroundOpponent(world, ++number, opponent, post.position, HeadingOf(post.facing));
}

}  // namespace

void PrepareGamePlayNavigation() {
  // The very objects the scene builds, in a world of their own for the moment: the mesh's tiles
  // are cached by a hash of their input, so the scene's load copies them.
  Engine scratch;
  BuildGamePlayWorld(scratch.world(), GamePlaySceneValues{});
  Navigation& navigation = scratch.world().System<Navigation>();
  navigation.Rebuild();
  const NavBuildStats& built = navigation.lastBuild();
  Log::Timing(Str("play field navigation prepared: ", built.tilesBuilt, " of ", built.tiles, " tiles built in ",
                built.seconds * 1000.0, " ms"));
}

void BuildGamePlayScene(World& world) {
  Time::setTimeScale(1.0f);
  const GamePlaySceneValues values;
  const GamePlayWorld field = BuildGamePlayWorld(world, values);
  // The walking camera and the flying views draw the field; the world's own camera only framed it.
  if (field.camera) field.camera->SetActive(false);

  PlayerCharacterValues walker;
  walker.position = values.playerSpawn.position;
  walker.heading = values.playerSpawn.facing;
  PlayerCharacter player = BuildPlayerCharacter(world, walker, AddPlayerCharacterController);
  auto* hooks = static_cast<PlayerCharacterController*>(player.controller);
  // The scene's ears on the character, which is always up (the cameras take turns).
  player.character->AddComponent<AudioListener>();
  hooks->footsteps = AddFootsteps(*player.character);
  PlayerKite kite = BuildPlayerKite(world, player);
  AddLineSounds(kite);
  AddGroundContact(world, field, values);
  AddOpponents(world, values);
  BuildCashPickups(world, values);

  GamePlayHud hud = BuildGamePlayHud(world, GamePlayHudValues{});
  SPGameManager& manager = *hud.manager;
  hooks->GMScript = &manager;
  manager.player = kite.kite;
  manager.TpsPlayer = player.character;
  manager.PlayerCamera = player.camera;
  manager.gameLight = field.sun;
  manager.skyBoxes = field.skyBoxes;
  for (GameObject* lamp : field.streetLamps) manager.StreetLights.push_back(lamp);
  for (GameObject* pet : BuildPets(world, values.petHomes, PetValues{}, player.character).pets) manager.Pets.push_back(pet);
  BuildFlock(world, FlockValues{});
  AddFlyingViews(world, hud, *player.character);
  AddKiteControls(hud, kite);
  AddFightControls(hud, kite);
  BuildTutorial(world, hud);
  const EconomyValues economy;
  const Economy farm = BuildEconomy(world, economy, player.character);
  // The place markers show the way on foot; in the air they would lie over the kite controls.
  if (farm.markers) manager.PlayerControllsAry.push_back(farm.markers);
  BuildFactoriesPanel(world, manager, economy.panel);
  AddGamePlaySettings(world, hud.PeachButton, kite.line);
  if (hud.kiteShop) hud.kiteShop->playerKite = kite.picture;
  if (field.petShopZone) BuildPetShop(world, *field.petShopZone, manager);
}

}  // namespace kf
