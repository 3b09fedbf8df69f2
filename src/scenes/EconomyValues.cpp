/*
 * Lays out the default wood as a four by five grid, nudged by a fixed table and listed in felling
 * order.
 */
#include "scenes/EconomyValues.h"

namespace kf {

std::vector<glm::vec3> ForestValues::DefaultTrees() {
  const float columns[5] = {36.0f, 42.0f, 48.0f, 54.0f, 60.0f};
  const float rows[4] = {40.5f, 46.5f, 52.5f, 58.5f};
  // A fixed shake per spot: the same wood every time.
  const glm::vec2 shake[5] = {{0.6f, -0.4f}, {-0.5f, 0.7f}, {0.3f, 0.2f}, {-0.7f, -0.6f}, {0.4f, 0.8f}};
  std::vector<glm::vec3> trees;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 5; ++i) {
      // Odd rows run backward: row 1 starts at column 4, takes shake 1 and lands at (59.5, 0,
      // 47.2).
      const int column = row % 2 == 0 ? i : 4 - i;
      const glm::vec2 s = shake[(column + row * 2) % 5];
      trees.push_back({columns[column] + s.x, 0.0f, rows[row] + s.y});
    }
  return trees;
}

}  // namespace kf
