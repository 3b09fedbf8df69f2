/*
 * Names the shared colours as RGBA vectors, each built by Hex from a packed number. Hex is not
 * constexpr, so the constants are filled in during program start-up rather than at compile time.
 * Being inline, each is a single object however many sources include it.
 */
#pragma once
// The warm, bright palette every procedural mesh and texture draws from.
#include <glm/glm.hpp>

namespace kf::palette {

// Bits above the low 24 are dropped, and alpha is passed through without clamping.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);

// For example 0x7c, 0xc0, 0x5a are 124, 192, 90, giving about (0.49, 0.75, 0.35, 1).
inline const glm::vec4 kGrass = Hex(0x7cc05a);
inline const glm::vec4 kGrassDark = Hex(0x5a9a45);
inline const glm::vec4 kDirt = Hex(0xc89a62);
// Also colours the cut ends of logs and the gift box's ribbon, so a change shows there too.
inline const glm::vec4 kHay = Hex(0xf2cf5b);
inline const glm::vec4 kWood = Hex(0x9a6a3f);
inline const glm::vec4 kRoofRed = Hex(0xd9573b);
inline const glm::vec4 kWallCream = Hex(0xf6ead2);
inline const glm::vec4 kSkyTop = Hex(0x5fb2f0);
inline const glm::vec4 kSkyHorizon = Hex(0xcfe9fb);
inline const glm::vec4 kNightTop = Hex(0x0b1436);
inline const glm::vec4 kNightHorizon = Hex(0x2a3a6e);
inline const glm::vec4 kCoin = Hex(0xffc93c);
inline const glm::vec4 kGem = Hex(0x3cc7ff);
inline const glm::vec4 kLeaf = Hex(0x4fae4a);
inline const glm::vec4 kLeafLight = Hex(0x8ccf4d);
inline const glm::vec4 kPine = Hex(0x2f7d4f);
inline const glm::vec4 kBark = Hex(0x7a5230);
inline const glm::vec4 kBirch = Hex(0xeeeae0);
inline const glm::vec4 kStone = Hex(0x9aa0a8);
inline const glm::vec4 kRoad = Hex(0x8d8478);
inline const glm::vec4 kPaving = Hex(0xd6c6a4);
inline const glm::vec4 kRoofBlue = Hex(0x4a78b8);
inline const glm::vec4 kRoofBrown = Hex(0x8b4a32);
inline const glm::vec4 kWallBlue = Hex(0xbfe0f0);
inline const glm::vec4 kWallPeach = Hex(0xf8c9a0);
inline const glm::vec4 kBarnRed = Hex(0xb83a2e);
inline const glm::vec4 kTrim = Hex(0xfdfbf5);
inline const glm::vec4 kWindow = Hex(0x9fd4f2);
inline const glm::vec4 kDoor = Hex(0x7b4a2a);
inline const glm::vec4 kMetal = Hex(0x6b7280);
// Beyond wheels, this dark tone marks birch bark and the tractor's cab posts.
inline const glm::vec4 kTyre = Hex(0x2a2a30);
inline const glm::vec4 kTruckRed = Hex(0xe5483a);
inline const glm::vec4 kTruckBlue = Hex(0x3a86e5);
inline const glm::vec4 kTractorGreen = Hex(0x3aa655);
// Shared by the combine, the big wheel's hub and the hay factory's accents.
inline const glm::vec4 kCombineYellow = Hex(0xf5b82e);
// House chimneys use this as well as the factories.
inline const glm::vec4 kFactoryBrick = Hex(0xc8674a);
inline const glm::vec4 kFactoryGrey = Hex(0xb9b4aa);
inline const glm::vec4 kSkin = Hex(0xf1c7a0);
inline const glm::vec4 kShirt = Hex(0x3d8fe0);
inline const glm::vec4 kPants = Hex(0x34466e);
inline const glm::vec4 kHair = Hex(0x4a2e1c);
inline const glm::vec4 kShoe = Hex(0x3b2a22);
inline const glm::vec4 kDogFur = Hex(0xd8a064);
inline const glm::vec4 kDogDark = Hex(0x8a5a32);
inline const glm::vec4 kLampGlow = Hex(0xffe9a8);
inline const glm::vec4 kUiPanel = Hex(0xfff6e4);
// Not limited to the interface: the marker arrow and the plain factory's accents take it too.
inline const glm::vec4 kUiAccent = Hex(0xff7a3c);
inline const glm::vec4 kUiText = Hex(0x2b2233);

}  // namespace kf::palette
