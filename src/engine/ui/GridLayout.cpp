/*
 * Does the arithmetic of the grid in reference pixels, with CellRect converting to screen pixels
 * at the end, and keeps no state between calls. HeightFor and CellRect divide by the column count
 * they are given, so it must be at least 1, which ColumnsFor guarantees.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace kf {

int GridLayout::ColumnsFor(float width, float pixelsPerUnit) const {
  if (columns > 0) return columns;
  // n cells have only n - 1 gaps, so one extra gap is added before dividing by cell plus gap: 700
  // wide at scale 1 with the defaults gives 684 / 216, so 3 columns.
  const float room = width / std::max(pixelsPerUnit, 1e-6f) - 2 * padding + spacing.x;
  const float step = std::max(cellSize.x + spacing.x, 1.0f);
  return std::max(1, static_cast<int>(std::floor(room / step)));
}

float GridLayout::HeightFor(int count, int columnCount) const {
  // Rounds up, so a part-filled last row counts in full: 7 cells in 3 columns make 3 rows.
  const int rows = count > 0 ? (count + columnCount - 1) / columnCount : 0;
  return 2 * padding + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
}

ScreenRect GridLayout::CellRect(int index, int columnCount, const ScreenRect& area, float pixelsPerUnit) const {
  const int column = index % columnCount, row = index / columnCount;
  // Rows are centred, so the room left over is shared by both sides.
  const float rowWidth = static_cast<float>(columnCount) * cellSize.x + static_cast<float>(columnCount - 1) * spacing.x;
  // A row wider than the area makes this offset negative, and the cells overhang both sides
  // equally.
  const float left = area.x + (area.w - rowWidth * pixelsPerUnit) * 0.5f;
  return {left + static_cast<float>(column) * (cellSize.x + spacing.x) * pixelsPerUnit,
          area.y + (padding + static_cast<float>(row) * (cellSize.y + spacing.y)) * pixelsPerUnit,
          cellSize.x * pixelsPerUnit, cellSize.y * pixelsPerUnit};
}

}  // namespace kf
