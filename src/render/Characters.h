#pragma once
// People and the dog, built from simple parts. Each joint is a child object at its pivot, so code
// can pose it by rotating the joint: Person > Hips > (Torso > (Head, LeftArm > LeftHand,
// RightArm > RightHand), LeftLeg > LeftFoot, RightLeg > RightFoot); Dog > Body > (Head >
// (LeftEar, RightEar), Tail, FrontLeftLeg, FrontRightLeg, BackLeftLeg, BackRightLeg).
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"
#include "render/Models.h"

namespace kf {

/// The colours of a person.
struct PersonLook {
  glm::vec4 skin, shirt, pants, hair, shoes;
  /// A pleasant look picked by number (villagers, opponents).
  static PersonLook Variant(int index);
};

namespace characters {

/// The meshes the characters are made of ("person_torso", "dog_head", ...).
std::vector<std::pair<std::string, MeshPtr>> BuildMeshes();
/// How the people's parts are drawn far from the camera (as the art kit's models::FarDetails).
std::vector<models::FarDetailOf> FarDetails();
/// A person standing on the origin, facing +z.
GameObject* BuildPerson(World& world, const PersonLook& look, const std::string& name = "Person");
/// A woodcutter: a person in a red shirt with an "Axe" in the right hand.
GameObject* BuildWoodcutter(World& world);
/// The dog, standing on the origin, facing +z.
GameObject* BuildDog(World& world, const glm::vec4& fur, const std::string& name = "Dog");

}  // namespace characters
}  // namespace kf
