/*
 * Builds the kite factory with its buy zone, log stock, manager figure and kite truck, and
 * connects them to the manager component that sits on the zone's object. The zone is built first,
 * because the later steps fill that component's lists and pointers. The truck is optional: with an
 * empty route it is left out, and the returned pointer stays null, so callers have to check it.
 */
#include "scenes/KiteFactoryBuilder.h"

#include <string>

#include "economy/KiteFactoryManager.h"
#include "economy/KitesDeliveryVehicle.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Log.h"
#include "render/Characters.h"
#include "render/Palette.h"
#include "scenes/BuySignBuilder.h"
#include "scenes/FarmBuildKit.h"

namespace kf {
namespace {
using farm::MeshPart;

/// Three crates of kites on the van's roof, in the kites' colours.
GameObject* KiteLoad(World& world, GameObject& truck) {
  GameObject* load = world.CreateObject("KitesDeliveryVehicle.load", &truck.transform());
  const glm::vec4 colours[] = {palette::Hex(0xff4f9a), palette::kCombineYellow, palette::kTruckBlue};
  for (int i = 0; i < 3; ++i) {
    // The crates' centres lie at z = -2.2, -0.9 and 0.4; each is 1.1 deep, which leaves a gap of
    // 0.2 between neighbours.
    GameObject* crate = MeshPart(world, "KiteCrate", "box", colours[i], &load->transform(),
                                 {0.0f, 3.1f, -2.2f + static_cast<float>(i) * 1.3f});
    crate->transform().SetLocalScale({1.8f, 0.5f, 1.1f});
  }
  load->SetActive(false);
  return load;
}

KitesDeliveryVehicle* BuildKiteTruck(World& world, const KiteTruckValues& v) {
  if (v.route.empty()) {
    Log::Warning("the kite truck has no route; it is left out");
    return nullptr;
  }
  GameObject* van = farm::ParkVehicle(world, "KiteTruck", v.route);
  auto* truck = van->AddComponent<KitesDeliveryVehicle>();
  farm::SetRoute(*truck, v.route, v.speed, v.rotationSpeed, v.waitTimeAtStart, v.waitTimeAtEnd);
  truck->Wheels = farm::WheelsOf(*van);
  truck->load = KiteLoad(world, *van);
  truck->availableKites = v.startingKites;
  return truck;
}

/// The stock: two rows of logs on a patch of trodden earth, each log shown while stored.
void LogStock(World& world, KiteFactoryManager& factory, const KiteFactoryValues& v) {
  GameObject* yard = MeshPart(world, "KiteFactoryManager.LogYard", "box", palette::kDirt, nullptr, v.logStock);
  yard->transform().SetLocalScale({3.2f, 0.06f, 2.2f});
  yard->GetComponent<MeshRenderer>()->castShadows = false;
  factory.UnlockObjects.push_back(yard);
  GameObject* stock = world.CreateObject("KiteFactoryManager.LogStock");
  stock->transform().SetPosition(v.logStock);
  // Rounds up so that an odd log goes to the lower row: 7 logs give 4 below and 3 above. With no
  // logs this is 0, but the loop that divides by it does not run.
  const int perRow = (v.logStockObjects + 1) / 2;
  for (int i = 0; i < v.logStockObjects; ++i) {
    const int row = i / perRow, along = i % perRow;
    // The upper row is shifted by 0.21, half the spacing of 0.42, so its logs rest in the gaps.
    // With 7 logs, number 0 lies at z = -0.63, and number 4, the first of row 1, at -0.42 and 0.36
    // higher.
    const glm::vec3 at{0.0f, 0.06f + static_cast<float>(row) * 0.36f,
                       (static_cast<float>(along) - (perRow - 1) * 0.5f) * 0.42f + row * 0.21f};
    GameObject* log = MeshPart(world, "availableKiteObjs[" + std::to_string(i) + "]", "log", glm::vec4(1.0f),
                               &stock->transform(), at);
    log->SetActive(false);
    factory.availableKiteObjs.push_back(log);
  }
}

GameObject* ManagerGuy(World& world, const KiteFactoryValues& v) {
  GameObject* guy = characters::BuildPerson(world, PersonLook::Variant(3), "KiteFactoryManagerGuy");
  guy->transform().SetPosition(v.managerGuy.position);
  guy->transform().SetRotation(farm::Facing(v.managerGuy.facing));
  // He is handed to the manager through his own pointer and not through the unlock list, so owning
  // the factory and showing him remain separate steps.
  guy->SetActive(false);
  return guy;
}

}  // namespace

KiteFactory BuildKiteFactory(World& world, Canvas& signs, const KiteFactoryValues& v, const KiteTruckValues& truckValues) {
  KiteFactory out;
  const BuySign zone =
      BuildBuySign(world, signs, {"KiteFactoryManager", v.zone, "UnlockForestMessage", v.unlockForestText}, v.sign);
  auto* factory = zone.zone->AddComponent<KiteFactoryManager>();
  ConnectSign(*factory, zone);
  factory->UnlockForestMessage = zone.unlockFirst;
  out.manager = factory;

  GameObject* building = farm::Building(world, "KiteFactory", "kite_factory", v.building, v.buildingScale);
  // The door is on the model's front, a little off its middle.
  factory->LockObjects = {zone.groundRing, farm::BoardedDoor(world, "KiteFactoryManager.BoardedDoor", *building, 3.62f, 0.8f)};
  LogStock(world, *factory, v);
  factory->KiteFactoryManagerGuy = ManagerGuy(world, v);
  out.kiteTruck = BuildKiteTruck(world, truckValues);
  if (out.kiteTruck) {
    out.kiteTruck->gameObject().SetActive(false);  // it drives once the factory is owned
    // Registered only when the truck exists, which keeps null pointers out of the unlock list.
    factory->UnlockObjects.push_back(&out.kiteTruck->gameObject());
  }
  return out;
}

}  // namespace kf
