/*
 * Unpacks a 0xRRGGBB number into floats from 0 to 1.
 */
#include "render/Palette.h"

namespace kf::palette {

glm::vec4 Hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

}  // namespace kf::palette
