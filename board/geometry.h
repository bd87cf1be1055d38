// geometry.h: where the board's cells stand in the window, in pixels of its client area. The
// board's origin and the size of a tile are given; every other position follows from them.
#pragma once

#include "board/board.h"

namespace board {

inline constexpr int BoardLeft = 10;    // Left of column 0
inline constexpr int BoardTop = 16;     // Top of row 0
inline constexpr int TileWidth = 132;   // also the Left distance between neighbouring columns
inline constexpr int TileHeight = 147;  // also the Top distance between neighbouring rows

// The top-left corner of a cell; a tile stands in it when its Left and Top are exactly these.
constexpr float CellLeft(int cell) { return static_cast<float>(BoardLeft + TileWidth * ColumnOf(cell)); }
constexpr float CellTop(int cell) { return static_cast<float>(BoardTop + TileHeight * RowOf(cell)); }

// The cell whose top-left corner is (left, top), or -1 if no cell's is.
constexpr int CellAtPosition(float left, float top) {
  for (int cell = 0; cell < Cells; ++cell)
    if (CellLeft(cell) == left && CellTop(cell) == top) return cell;
  return -1;
}

}  // namespace board
