#pragma once
// The warm, bright palette every procedural mesh and texture draws from.
#include <glm/glm.hpp>

namespace kf::palette {

glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);

inline const glm::vec4 kGrass = Hex(0x7cc05a);
inline const glm::vec4 kGrassDark = Hex(0x5a9a45);
inline const glm::vec4 kDirt = Hex(0xc89a62);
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
inline const glm::vec4 kUiPanel = Hex(0xfff6e4);
inline const glm::vec4 kUiAccent = Hex(0xff7a3c);
inline const glm::vec4 kUiText = Hex(0x2b2233);

}  // namespace kf::palette
