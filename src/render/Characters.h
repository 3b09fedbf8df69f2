#pragma once
// People, dogs and birds, built from simple parts. Each joint is a child object at its pivot, so
// code can pose it by rotating the joint: Person > Hips > (Torso > (Head, LeftArm > LeftHand,
// RightArm > RightHand), LeftLeg > LeftFoot, RightLeg > RightFoot); Dog > Body > (Head >
// (LeftEar, RightEar, Mouth), Collar, Tail, FrontLeftLeg, FrontRightLeg, BackLeftLeg,
// BackRightLeg); Bird > Body > (LeftWing, RightWing).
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

/// The colours and size of a dog.
struct DogLook {
  glm::vec4 fur, head, ears, tail, collar;
  float size = 1.0f;
  /// One of the village's dogs by number: golden, black and white, chocolate, white with brown ears.
  static DogLook Variant(int index);
};

/// The colours of a bird.
struct BirdLook {
  glm::vec4 body, wings;
  /// A gull, a pigeon, a crow or a swallow by number.
  static BirdLook Variant(int index);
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
GameObject* BuildDog(World& world, const DogLook& look, const std::string& name = "Dog");
/// A bird with its wings spread, centred on the origin, flying along +z.
GameObject* BuildBird(World& world, const BirdLook& look, const std::string& name = "Bird");

}  // namespace characters
}  // namespace kf
