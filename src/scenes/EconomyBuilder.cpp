/*
 * Assembles the village economy in one pass: BuildEconomy makes the sign canvas first, because the
 * forest, both factories and the place markers are all handed it, and collects what each builder
 * returns in an Economy. The log truck and the villagers are set up here from their waypoint
 * routes, and an empty route leaves that truck or villager out. The markers come last and hang
 * their component on the player, so without one the result's marker group stays null.
 */
#include "scenes/EconomyBuilder.h"

#include <string>

#include "economy/LogDeliveryVehicle.h"
#include "economy/NPCMovement.h"
#include "economy/WayPointMarker.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/ui/WorldAnchor.h"
#include "render/ArtKit.h"
#include "render/Characters.h"
#include "render/Palette.h"
#include "scenes/BuySignBuilder.h"
#include "scenes/FarmBuildKit.h"
#include "scenes/ForestBuilder.h"
#include "scenes/PlayerCharacterBuilder.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {

using farm::HeadingAlong;
using farm::SetRoute;

/// Three logs side by side on the truck's bed and two on top, lying along the truck.
GameObject* LogLoad(World& world, GameObject& truck) {
  ArtKit& kit = ArtKit::Get();
  GameObject* load = world.CreateObject("LogDeliveryVehicle.load", &truck.transform());
  // The upper logs sit near the gaps of the lower row: x 0.22 is about halfway between 0 and 0.45,
  // and y is 0.36 higher.
  const glm::vec3 spots[] = {{-0.45f, 0.8f, -0.9f}, {0.0f, 0.8f, -0.9f}, {0.45f, 0.8f, -0.9f}, {-0.22f, 1.16f, -0.9f},
                             {0.22f, 1.16f, -0.9f}};
  for (const glm::vec3& at : spots) {
    GameObject* log = AddMeshObject(world, "Log", kit.FindMesh("log"), kit.SharedMaterial(glm::vec4(1.0f)), &load->transform());
    log->transform().SetLocalPosition(at);
    log->transform().SetLocalRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));
  }
  // The truck starts out empty; the load is built once and handed to the vehicle to show.
  load->SetActive(false);
  return load;
}

// The walker stands in Idle until IsWalking is set and returns to it when the flag clears, so the
// parameter's name must match the one the movement component drives.
std::shared_ptr<const AnimatorController> WalkerAnimator() {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("IsWalking", AnimatorParameterType::Bool)
      .AddState("Idle", PersonGait("StrollIdle", 0.0f, 3.0f, 3.0f, 0.0f))
      .AddState("Walk", PersonGait("Stroll", 24.0f, 16.0f, 1.0f, 0.02f));
  controller->AddTransition("Idle", "Walk", {{"IsWalking", ConditionMode::If}})
      .AddTransition("Walk", "Idle", {{"IsWalking", ConditionMode::IfNot}});
  return controller;
}

void Walkers(World& world, const WalkerValues& v) {
  int n = 0;
  for (const WalkerValues::Walk& walk : v.walks) {
    // The start position below reads the first waypoint, so a walk without any is skipped. The
    // counter rises only after this check, which keeps the villagers' names consecutive.
    if (walk.route.empty()) continue;
    GameObject* person = characters::BuildPerson(world, PersonLook::Variant(walk.look), "Villager" + std::to_string(++n));
    person->transform().SetPosition(walk.route[0]);
    person->transform().SetRotation(HeadingAlong(walk.route));
    person->AddComponent<Animator>(WalkerAnimator());
    SetRoute(*person->AddComponent<NPCMovement>(), walk.route, v.speed, v.rotationSpeed, v.waitTimeAtStart,
             v.waitTimeAtEnd);
  }
}

/// A badge with the distance (its first child, as the marker wants it) over the place's name.
Image* Marker(Widget& signs, const std::string& name, const std::string& place, const MarkerValues& v) {
  Image* badge = ui::MakeImage(signs, name, "", {0.5f, 0.5f}, {0, 0}, v.size);
  badge->color = palette::kUiAccent;
  // Half the height rounds the ends fully: 29 for the default height of 58.
  badge->cornerRadius = v.size.y * 0.5f;
  auto* anchor = badge->gameObject().AddComponent<WorldAnchor>();
  anchor->pinToScreenEdge = true;
  anchor->edgeMargin = v.edgeMargin;
  // Equal limits hold the badge at one size at whatever distance, so the text stays readable from
  // across the map.
  anchor->minScale = anchor->maxScale = 1.0f;
  Text* distance = ui::MakeText(*badge, name + ".Distance", "", {0.5f, 1.0f}, {0, -4}, {v.size.x - 16, 32}, 30);
  distance->bold = true;
  distance->color = palette::kUiPanel;
  Text* caption = ui::MakeText(*badge, name + ".Place", place, {0.5f, 0.0f}, {0, 4}, {v.size.x - 16, 24}, 22);
  caption->color = palette::kUiPanel;
  return badge;
}

GameObject* Markers(World&, Canvas& signs, GameObject* player, const EconomyValues& v) {
  if (!player) {
    Log::Warning("the economy has no player to measure from; the place markers are left out");
    return nullptr;
  }
  // One group, so the markers can be put away with the walking controls: they show the way on foot.
  Panel* group = ui::MakeGroup(signs, "PlaceMarkers");
  auto* markers = player->AddComponent<WayPointMarker>();
  // The order here sets the indices: img, target and offset each gain one entry per place, so
  // entry 1 of all three belongs to the kite factory.
  const std::pair<const char*, glm::vec3> places[] = {{"Forest", v.forest.zone.position},
                                                      {"Kite factory", v.kiteFactory.zone.position},
                                                      {"Hay farm", v.hayFactory.zone.position}};
  for (const auto& [place, at] : places) {
    // The name takes the list's size before the push, giving img[0], img[1] and img[2].
    markers->img.push_back(Marker(*group, "img[" + std::to_string(markers->img.size()) + "]", place, v.markers));
    markers->target.push_back(at);
    markers->offset.push_back(v.markers.offset);
  }
  return &group->gameObject();
}

}  // namespace

LogDeliveryVehicle* BuildLogTruck(World& world, const LogTruckValues& v) {
  // The stop below is placed with back(), which is undefined on an empty vector, so this check
  // must come first. Callers get null, and neither the truck nor its stop object exists.
  if (v.route.empty()) {
    Log::Warning("the log truck has no route; it is left out");
    return nullptr;
  }
  GameObject* truck = farm::ParkVehicle(world, "LogTruck", v.route);
  auto* vehicle = truck->AddComponent<LogDeliveryVehicle>();
  SetRoute(*vehicle, v.route, v.speed, v.rotationSpeed, v.waitTimeAtStart, v.waitTimeAtEnd);
  vehicle->Wheels = farm::WheelsOf(*truck);
  vehicle->load = LogLoad(world, *truck);
  // The stop is a bare named object on the last waypoint, so moving the route's end moves the stop
  // with it; by default it lands at (-54.5, 0, 33.5).
  GameObject* stop = world.CreateObject(v.factoryStop);
  stop->transform().SetPosition(v.route.back());
  return vehicle;
}

Economy BuildEconomy(World& world, const EconomyValues& v, GameObject* player) {
  Economy out;
  out.signs = BuildWorldSignCanvas(world, v.signSortingOrder);
  out.forest = BuildForest(world, *out.signs, v.forest);
  out.logTruck = BuildLogTruck(world, v.logTruck);
  out.kiteFactory = BuildKiteFactory(world, *out.signs, v.kiteFactory, v.kiteTruck);
  out.hayFarm = BuildHayFarm(world, *out.signs, v.hayFactory, v.hayField);
  Walkers(world, v.walkers);
  out.markers = Markers(world, *out.signs, player, v);
  return out;
}

}  // namespace kf
