#pragma once
// Places the child widgets of its object in centred rows of equal cells, left to right and top to
// bottom (a catalogue of 36 kites), skipping inactive children, and makes its widget tall enough for
// every row. A child is laid out inside its cell as inside a parent: centred at its own size by
// default, or filling the cell when it stretches.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class GridLayout : public Component {
 public:
  /// Cell size and the gaps between cells, reference pixels.
  glm::vec2 cellSize{200.0f, 200.0f};
  glm::vec2 spacing{16.0f, 16.0f};
  /// Space kept above the first row, below the last and at least beside the rows, reference pixels.
  float padding = 16.0f;
  /// Cells in a row; 0 fits as many as the widget's width takes (at least one).
  int columns = 0;

  /// Cells in a row for a widget `width` screen pixels wide.
  int ColumnsFor(float width, float pixelsPerUnit) const;
  /// The height in reference pixels that `count` cells take in rows of `columnCount`.
  float HeightFor(int count, int columnCount) const;
  /// Cell `index`'s rectangle in the widget's rectangle `area`.
  ScreenRect CellRect(int index, int columnCount, const ScreenRect& area, float pixelsPerUnit) const;
};

}  // namespace kf
