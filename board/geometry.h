// geometry.h: where the board's cells stand in the window, in pixels of its client area. The
// board's origin and the picture the tiles are cut from are given; the tile size, and every
// other position, follow from them.
#pragma once

#include "board/board.h"

namespace board {

inline constexpr int BoardLeft = 10;  // Left of column 0
inline constexpr int BoardTop = 16;   // Top of row 0

// The size of the picture area the tiles are cut from (the window's hidden source picture).
inline constexpr int SourceWidth = 529;
inline constexpr int SourceHeight = 441;

// A tile is its share of a picture area of this size, by the board's columns and rows, rounded
// down: 529 x 441 gives 132 x 147 (not 132.25). Loading derives the tiles' size so, and the
// cells' places below follow from the same.
struct TileSize {
  int width, height;
};
constexpr TileSize TileSizeIn(int areaWidth, int areaHeight) {
  return {areaWidth / Columns, areaHeight / Rows};
}

// The tile size is also the distance between neighbouring columns (Left) and rows (Top).
inline constexpr int TileWidth = TileSizeIn(SourceWidth, SourceHeight).width;
inline constexpr int TileHeight = TileSizeIn(SourceWidth, SourceHeight).height;

// The top-left corner of a cell; a tile stands in it when its Left and Top are exactly these.
constexpr float CellLeft(int cell) {
  return static_cast<float>(BoardLeft + TileWidth * ColumnOf(cell));
}
constexpr float CellTop(int cell) {
  return static_cast<float>(BoardTop + TileHeight * RowOf(cell));
}

}  // namespace board
