/*
 * Assembles the trigger zone of a place for sale with its sign, ground ring and camera, and
 * returns pointers to the parts for the caller to connect. The sign and camera offsets are turned
 * by the place's facing, so one set of values serves places facing different ways. The ground ring
 * is a child of the zone, while the sign belongs to the shared canvas and the camera stands free,
 * so moving the zone later carries only the ring along.
 */
#include "scenes/BuySignBuilder.h"

#include "economy/BuyZone.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldAnchor.h"
#include "render/ArtKit.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
// Anchors run from 0 to 1 with y growing downward, so a positive y offset moves a part down.
constexpr glm::vec2 kTop{0.5f, 0.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1.0f}, kBottomLeft{0.0f, 1.0f},
    kBottomRight{1.0f, 1.0f};
const glm::vec2 kSignSize{340, 200};

Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}

/// A strip under the sign with one line on it; hidden until the zone shows it.
GameObject* Message(Widget& sign, const std::string& name, const std::string& text, glm::vec4 color) {
  // The strip's top edge hangs 12 below the sign's bottom edge. Both messages use this spot, so
  // they would overlap if shown together.
  Panel* strip = ui::MakePanel(sign, name, kBottom, {0, 12}, {400, 64}, color);
  strip->pivot = kTop;
  strip->raycastTarget = false;
  strip->cornerRadius = 32;
  Label(*strip, name + "Text", text, kCentre, {0, 0}, {370, 48}, 34, palette::kUiPanel);
  strip->gameObject().SetActive(false);
  return &strip->gameObject();
}

glm::quat Facing(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }
}  // namespace

Canvas* BuildWorldSignCanvas(World& world, int sortingOrder) { return ui::MakeCanvas(world, "WorldSigns", sortingOrder); }

Panel* BuildWorldSign(Canvas& signs, const std::string& name, glm::vec2 size, const glm::vec3& at,
                      const BuyZoneValues& v) {
  Panel* sign = ui::MakePanel(signs, name, kCentre, {0, 0}, size, palette::kUiPanel);
  sign->pivot = kBottom;  // the sign stands on its point
  sign->raycastTarget = false;
  sign->cornerRadius = 28;
  auto* anchor = sign->gameObject().AddComponent<WorldAnchor>();
  anchor->worldPosition = at;
  anchor->referenceDistance = v.signReferenceDistance;
  anchor->minScale = v.signMinScale;
  anchor->maxScale = v.signMaxScale;
  anchor->maxDistance = v.signMaxDistance;
  return sign;
}

BuySign BuildBuySign(World& world, Canvas& signs, const BuySignSite& site, const BuyZoneValues& v) {
  BuySign out;
  const std::string& m = site.manager;
  const glm::quat facing = Facing(site.place.facing);

  out.zone = world.CreateObject(m);
  out.zone->transform().SetPosition(site.place.position);
  out.zone->transform().SetRotation(facing);
  auto* volume = out.zone->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = v.zoneSize;
  // Half the height sets the box on the ground: a height of 2 puts the centre at 1 and spans 0 to
  // 2.
  volume->center = {0.0f, v.zoneSize.y * 0.5f, 0.0f};
  out.buyZone = out.zone->AddComponent<BuyZone>();

  // A facing of 180 turns an offset of (0, 0, 2) into (0, 0, -2).
  Panel* sign = BuildWorldSign(signs, m + ".Canvas", kSignSize, site.place.position + facing * v.signOffset, v);
  out.sign = &sign->gameObject();
  out.title = Label(*sign, m + ".TitleTxt", "", kTop, {0, 12}, {310, 64}, 52, palette::kUiText);
  out.ring = ui::MakeImage(*sign, m + ".image", "", kBottomLeft, {26, -18}, {104, 104});
  out.ring->fillMethod = FillMethod::Radial;
  out.ring->ringWidth = 13;
  out.ring->fillAmount = 0.0f;
  out.ring->color = palette::kUiAccent;
  ui::MakeImage(*out.ring, m + ".CoinIcon", "coin", kCentre, {0, 0}, {60, 60});
  out.cost = Label(*sign, m + ".CostTxt", "", kBottomRight, {-22, -26}, {180, 84}, 74, palette::kUiText);

  out.notEnoughCoins = Message(*sign, m + ".NotEnoughCoins", Localization::Text("farm.not_enough_coins", "Not enough coins"), palette::kFactoryBrick);
  // Without an unlock field unlockFirst stays null, so callers have to check it.
  if (!site.unlockField.empty())
    out.unlockFirst = Message(*sign, m + "." + site.unlockField, site.unlockText, palette::kUiAccent);

  ArtKit& kit = ArtKit::Get();
  // A material of its own, since setting unlit on a shared one would change other objects too.
  MaterialPtr glow = Material::Make(palette::kUiAccent);
  glow->unlit = true;
  out.groundRing = AddMeshObject(world, m + ".BuyRing", kit.FindMesh("ring"), glow, &out.zone->transform());
  // Half the zone's size scales each axis: a 3 by 4 zone gives 1.5 and 2.
  out.groundRing->transform().SetLocalScale(glm::vec3(v.zoneSize.x * 0.5f, 1.0f, v.zoneSize.z * 0.5f));
  out.groundRing->GetComponent<MeshRenderer>()->castShadows = false;

  out.indicationCam = world.CreateObject(m + ".IndicationCam");
  out.indicationCam->tag = "MainCamera";  // the only camera shown while it shows its place
  out.indicationCam->transform().SetPosition(site.place.position + facing * v.cameraFrom);
  // Aiming depends on where the camera stands, so its position is set first.
  out.indicationCam->transform().LookAt(site.place.position + facing * v.cameraAt);
  out.indicationCam->AddComponent<Camera>()->fieldOfView = v.cameraFieldOfView;
  out.indicationCam->SetActive(false);
  return out;
}

}  // namespace kf
