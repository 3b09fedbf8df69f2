/*
 * Builds the hay farm's objects, connects them and hands back pointers to the main ones. The buy
 * zone comes first because the factory manager is a component on the zone's object; the yard and
 * vehicles are then registered in the manager's unlock list. The combine must exist before the
 * field, since crop patches are added to its list as they are planted. The tractor must exist
 * before the trailer, which starts on its hitch and puts its bales in the tractor's load list.
 * Stored bales, loads and vehicles start inactive.
 */
#include "scenes/HayFarmBuilder.h"

#include <string>

#include "economy/DeliveryVehicle.h"
#include "economy/HarvestingVehicle.h"
#include "economy/HayFactoryManager.h"
#include "economy/HayLoadingTractor.h"
#include "economy/TowScript.h"
#include "economy/hayController.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "render/Palette.h"
#include "scenes/BuySignBuilder.h"
#include "scenes/FarmBuildKit.h"

namespace kf {
namespace {
using farm::MeshPart;
// Sets the layer height of the store: 0.55 * 1.7 = 0.935 per row, less than the 1.1 diameter, so
// that an upper bale sits down into the gap between two lower ones.
constexpr float kBaleRadius = 0.55f;

std::string Indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

GameObject* Bale(World& world, const std::string& name, Transform* parent, glm::vec3 at, float turn = 0.0f) {
  GameObject* bale = MeshPart(world, name, "hay_bale", glm::vec4(1.0f), parent, at);
  bale->transform().SetLocalRotation(farm::Facing(turn));
  return bale;
}

/// The store: round bales stacked in rows of four, three, two and one, each shown while stored.
void HayStore(World& world, HayFactoryManager& factory, const HayFactoryValues& v) {
  GameObject* yard = MeshPart(world, "HayFactoryManager.StoreYard", "box", palette::kDirt, nullptr, v.store);
  yard->transform().SetLocalScale({3.0f, 0.06f, 5.4f});
  yard->GetComponent<MeshRenderer>()->castShadows = false;
  factory.UnlockObjects.push_back(yard);
  GameObject* store = world.CreateObject("HayFactoryManager.Store");
  store->transform().SetPosition(v.store);
  int row = 0, inRow = 0, rowLength = 4;
  for (int i = 0; i < v.capacity; ++i) {
    // Centres each row on the store: four bales lie at -1.8, -0.6, 0.6 and 1.8, three at -1.2, 0
    // and 1.2, so the bales of a shorter row fall between those below.
    const float along = (static_cast<float>(inRow) - (rowLength - 1) * 0.5f) * 1.2f;
    GameObject* bale = Bale(world, Indexed("availableHayObjs", static_cast<size_t>(i)), &store->transform(),
                            {0.0f, 0.04f + static_cast<float>(row) * kBaleRadius * 1.7f, along});
    bale->SetActive(false);
    factory.availableHayObjs.push_back(bale);
    if (++inRow == rowLength) {
      inRow = 0;
      ++row;
      // Ten bales complete the rows 4 + 3 + 2 + 1. With a larger capacity the length stays at 1
      // and the rest go up in a single column; a length of 0 would never match the count above.
      rowLength = std::max(rowLength - 1, 1);
    }
  }
}

/// The growing and cutting of a patch: it sinks into stubble while cut, and rises again.
std::shared_ptr<const AnimatorController> CropAnimator(const HayFieldValues& v) {
  auto controller = std::make_shared<AnimatorController>();
  // The cut lasts as long as the combine's waits at kCutStops waypoints: 2 stops of 1.5 s would
  // make it 3 s. Changing the wait therefore retimes the cut as well.
  const float cutSeconds = hayController::kCutStops * v.combineWaitTimeAtWayPoint;
  // The growing clip starts at the quarter scale where the cutting clip ends, so the patch does
  // not jump in size between them.
  controller->AddState("Stand", nullptr)
      .AddState("HayCrop", AnimationClip::Scale("HayCropCut", "", v.cropScale, v.cropScale * 0.25f, cutSeconds))
      .AddState("GrowHay", AnimationClip::Scale("HayCropGrow", "", v.cropScale * 0.25f, v.cropScale, 3.0f));
  return controller;
}

/// Shortest distance from `p` to the segment a-b on the ground.
float GroundDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  p.y = a.y = b.y = 0.0f;
  const glm::vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // Clamping keeps the nearest point on the segment. For a = (0,0,0), b = (10,0,0) and p =
  // (13,0,4), t is 1.3, becomes 1, and the distance to b is 5. A leg of zero length takes t = 0,
  // which avoids a division by zero and measures to a.
  const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + ab * t);
}

/// Every leg the hay vehicles drive on the field, so the standing crop leaves them room.
std::vector<std::pair<glm::vec3, glm::vec3>> FieldLegs(const HayFieldValues& v) {
  std::vector<std::pair<glm::vec3, glm::vec3>> legs;
  for (const auto* route : {&v.combineRoute, &v.tractorRoute})
    for (size_t i = 1; i < route->size(); ++i) legs.push_back({(*route)[i - 1], (*route)[i]});
  // The trips from the second-last waypoint to the delivery point, and from there to the first
  // waypoint, are not neighbouring pairs in the route, so they are added by hand. The size check
  // also keeps size() - 2 from wrapping round.
  if (v.tractorRoute.size() >= 2) {
    legs.push_back({v.tractorRoute[v.tractorRoute.size() - 2], v.tractorDeliveryPoint});
    legs.push_back({v.tractorDeliveryPoint, v.tractorRoute[0]});
  }
  return legs;
}

/// The field: stubble ground, crop patches along the cutting legs, standing crop where no vehicle
/// drives.
void Field(World& world, const Plot& plot, HarvestingVehicle& combine, const HayFieldValues& v) {
  GameObject* field = world.CreateObject("HayField");
  GameObject* ground = MeshPart(world, "HayField.Ground", "box", palette::kDirt, &field->transform(), plot.center);
  ground->transform().SetPosition(plot.center);
  ground->transform().SetLocalScale({plot.size.x, 0.05f, plot.size.y});
  ground->GetComponent<MeshRenderer>()->castShadows = false;

  const auto legs = FieldLegs(v);
  size_t standingCount = 0;
  // A plot 20 wide centred on 0 is scanned from -8 up to just below 9. The crop width must be
  // above zero, or x would not advance and the loop would not end.
  for (float x = plot.center.x - plot.size.x * 0.5f + 2.0f; x < plot.center.x + plot.size.x * 0.5f - 1.0f; x += v.standingCropSize.x * 0.7f)
    for (float z = plot.center.z - plot.size.y * 0.5f + 2.0f; z < plot.center.z + plot.size.y * 0.5f - 1.0f; z += 4.0f) {
      const glm::vec3 at{x, 0.0f, z};
      bool clear = true;
      // A single leg within 3.6 of the spot leaves it empty; with no legs at all, the whole grid
      // is planted.
      for (const auto& [a, b] : legs) clear = clear && GroundDistance(at, a, b) > 3.6f;
      if (!clear) continue;
      GameObject* standing = MeshPart(world, Indexed("StandingCrop", standingCount++), "hay_field", glm::vec4(1.0f),
                                      &field->transform(), at);
      standing->transform().SetPosition(at);
    }

  const auto animator = CropAnimator(v);
  // A route of n points has n - 1 legs, and the last one gets no crops: 5 points give 3 cutting
  // legs. Fewer than two points give 0 instead of an unsigned underflow.
  const size_t cuttingLegs = v.combineRoute.size() >= 2 ? v.combineRoute.size() - 2 : 0;
  for (size_t leg = 0; leg < cuttingLegs; ++leg) {
    const glm::vec3 a = v.combineRoute[leg], b = v.combineRoute[leg + 1];
    // The side vector is the driving direction turned a quarter on the ground: driving along +z
    // gives +x, so the two rows lie equally far to either side of the leg.
    const glm::vec3 along = glm::normalize(b - a), side{along.z, 0.0f, -along.x};
    // With length 12 and spacing 3 the first leg is planted at 3, 6, 9 and 12, two patches each.
    // The 0.01 margin in the loop keeps the last pair when rounding puts the length just under 12.
    const float length = glm::distance(a, b);
    // The first patch a few metres out: none under the combine waiting at home.
    for (float s = leg == 0 ? 3.0f : v.cropSpacing; s <= length + 0.01f; s += v.cropSpacing)
      for (float row : {-v.cropRowOffset, v.cropRowOffset}) {
        const glm::vec3 at = a + along * s + side * row;
        GameObject* crop = MeshPart(world, Indexed("CropsToCut", combine.CropsToCut.size()), "hay_crop",
                                    glm::vec4(1.0f), &field->transform(), at);
        crop->transform().SetPosition(at);
        crop->transform().SetLocalScale(glm::vec3(v.cropScale));
        crop->tag = "HayCrop";
        auto* volume = crop->AddComponent<BoxCollider>();
        volume->size = {1.1f, 1.1f, 1.1f};
        volume->center = {0.0f, 0.55f, 0.0f};
        crop->AddComponent<Animator>(animator)->SetEnabled(false);
        crop->AddComponent<hayController>();
        // The first child: chaff flying while the patch is cut.
        farm::FlyingBits(world, "CutEffect", &crop->transform(), {0.0f, 0.7f, 0.0f}, palette::kHay, 0.8f);
        combine.CropsToCut.push_back(crop);
      }
  }
}

HarvestingVehicle* Combine(World& world, const HayFieldValues& v) {
  GameObject* machine = farm::ParkVehicle(world, "Combine", v.combineRoute);
  auto* body = machine->AddComponent<Rigidbody>();
  body->isKinematic = true;  // driven by code; the body lets its header meet the crops
  body->useGravity = false;
  auto* header = machine->AddComponent<BoxCollider>();
  header->isTrigger = true;
  // The trigger reaches 2.2 to each side and from 2.0 to 3.4 ahead of the machine's origin, so the
  // crop row offset has to stay within its reach for the header to meet both rows.
  header->size = {4.4f, 1.4f, 1.4f};
  header->center = {0.0f, 0.7f, 2.7f};
  auto* combine = machine->AddComponent<HarvestingVehicle>();
  combine->waypoints = v.combineRoute;
  combine->rotationSpeed = v.combineRotationSpeed;
  combine->waitTimeAtStart = v.combineWaitTimeAtStart;
  combine->waitTimeAtWayPoint = v.combineWaitTimeAtWayPoint;
  combine->waitTimeAtEnd = v.combineWaitTimeAtEnd;
  combine->Wheels = farm::WheelsOf(*machine);
  // The reel shares the wheels' list, so whatever is done to the wheels is done to it too; a model
  // without a reel just has its wheels.
  if (Transform* reel = machine->transform().Find("Reel")) combine->Wheels.push_back(&reel->gameObject());
  combine->HayDropParticle = farm::FlyingBits(world, "HarvestingVehicle.HayDropParticle", &machine->transform(),
                                              {0.0f, 1.4f, -3.0f}, palette::kHay, 1.6f);
  return combine;
}

/// The trailer behind the tractor: a wooden bed on two wheels, its tongue on the hitch, the hay it
/// brings in on the bed.
GameObject* Trailer(World& world, HayLoadingTractor& tractor, const HayFieldValues& v) {
  GameObject* hitch = world.CreateObject("TowPoint", &tractor.transform());
  hitch->transform().SetLocalPosition({0.0f, 0.0f, -1.5f});
  GameObject* trailer = world.CreateObject("HayTrailer");
  trailer->transform().SetPosition(hitch->transform().position());
  trailer->transform().SetRotation(tractor.transform().rotation());
  MeshPart(world, "Tongue", "box", palette::kMetal, &trailer->transform(), {0.0f, 0.55f, -0.5f})
      ->transform().SetLocalScale({0.15f, 0.12f, 1.0f});
  // The tongue runs from the trailer's origin back to z = -1.0, where the bed begins (-2.4 + 1.4).
  // The bed's top is at 0.75 + 0.09 = 0.84, the height given to the bales below, so moving the bed
  // means moving them too.
  MeshPart(world, "Bed", "box", palette::kWood, &trailer->transform(), {0.0f, 0.75f, -2.4f})
      ->transform().SetLocalScale({2.0f, 0.18f, 2.8f});
  for (float x : {-1.05f, 1.05f}) MeshPart(world, "Wheel", "wheel", glm::vec4(1.0f), &trailer->transform(), {x, 0.45f, -2.4f});
  for (float z : {-1.75f, -3.05f}) {
    GameObject* bale = Bale(world, "HayLoad", &trailer->transform(), {0.0f, 0.84f, z}, 0.0f);
    bale->SetActive(false);
    tractor.HayLoad.push_back(bale);
  }
  auto* tow = trailer->AddComponent<TowScript>();
  tow->tractor = &tractor.gameObject();
  tow->towPoint = hitch;
  tow->towSpeed = v.trailerTowSpeed;
  tow->turnSpeed = v.trailerTurnSpeed;
  return trailer;
}

HayLoadingTractor* Tractor(World& world, const HayFieldValues& v) {
  GameObject* machine = farm::ParkVehicle(world, "Tractor", v.tractorRoute);
  auto* tractor = machine->AddComponent<HayLoadingTractor>();
  tractor->waypoints = v.tractorRoute;
  tractor->TractorDeliveryPoint = v.tractorDeliveryPoint;
  tractor->rotationSpeed = v.tractorRotationSpeed;
  tractor->waitTimeAtStart = v.tractorWaitTimeAtStart;
  tractor->waitTimeAtWayPoint = v.tractorWaitTimeAtWayPoint;
  tractor->Wheels = farm::WheelsOf(*machine);
  // Its first tour loads on the field like every other (it never unloads hay it did not load).
  tractor->isHayLoading = true;
  return tractor;
}

DeliveryVehicle* HayTruck(World& world, const HayFieldValues& v) {
  GameObject* lorry = farm::ParkVehicle(world, "HayTruck", v.hayTruckRoute);
  auto* truck = lorry->AddComponent<DeliveryVehicle>();
  farm::SetRoute(*truck, v.hayTruckRoute, v.hayTruckSpeed, v.hayTruckRotationSpeed, v.hayTruckWaitTimeAtStart,
                 v.hayTruckWaitTimeAtEnd);
  truck->Wheels = farm::WheelsOf(*lorry);
  // Both bales hang under one object, so a single switch shows or hides the whole load.
  GameObject* load = world.CreateObject("DeliveryVehicle.load", &lorry->transform());
  for (float z : {-0.3f, -1.6f}) Bale(world, "HayBale", &load->transform(), {0.0f, 0.8f, z});
  load->SetActive(false);
  truck->load = load;
  return truck;
}

}  // namespace

HayFarm BuildHayFarm(World& world, Canvas& signs, const HayFactoryValues& v, const HayFieldValues& fieldValues) {
  HayFarm out;
  const BuySign zone = BuildBuySign(world, signs, {"HayFactoryManager", v.zone, "", ""}, v.sign);
  auto* factory = zone.zone->AddComponent<HayFactoryManager>();
  ConnectSign(*factory, zone);
  factory->FactoryIncom = v.topIncome;
  factory->totalCapacity = v.capacity;
  out.manager = factory;

  GameObject* building = farm::Building(world, "HayFactory", "hay_factory", v.building, v.buildingScale);
  factory->LockObjects = {zone.groundRing, farm::BoardedDoor(world, "HayFactoryManager.BoardedDoor", *building, 3.62f, 0.8f)};
  HayStore(world, *factory, v);

  out.combine = Combine(world, fieldValues);
  Field(world, fieldValues.plot, *out.combine, fieldValues);
  out.tractor = Tractor(world, fieldValues);
  out.trailer = Trailer(world, *out.tractor, fieldValues);
  out.hayTruck = HayTruck(world, fieldValues);
  // The vehicles work once the factory is owned.
  for (GameObject* vehicle : {&out.combine->gameObject(), &out.tractor->gameObject(), out.trailer, &out.hayTruck->gameObject()}) {
    // The trailer is switched and registered by itself because it is not a child of the tractor:
    // only the hitch is, so hiding the tractor alone would leave the trailer standing.
    vehicle->SetActive(false);
    factory->UnlockObjects.push_back(vehicle);
  }
  return out;
}

}  // namespace kf
