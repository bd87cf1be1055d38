// geometry.h: where the board's cells stand in the window, in pixels of its client area.
#pragma once

namespace board {

inline constexpr int Rows = 3;
inline constexpr int Columns = 4;
inline constexpr int TileCount = Rows * Columns;
// The tile whose home is the bottom-right cell. Hidden during play, it marks the gap.
inline constexpr int GapTile = TileCount - 1;

inline constexpr float BoardLeft = 10;        // Left of column 0
inline constexpr float BoardTop = 16;         // Top of row 0
inline constexpr float TileWidth = 132;       // also the Left distance between neighbouring columns
inline constexpr float TileHeight = 147;      // also the Top distance between neighbouring rows
inline constexpr float RightColumnLeft = 406; // BoardLeft + 3 * TileWidth
inline constexpr float BottomRowTop = 310;    // BoardTop + 2 * TileHeight
inline constexpr float TwoColumns = 264;
inline constexpr float ThreeColumns = 396;
inline constexpr float TwoRows = 294;

// Each tile is painted with a 161 x 147 rectangle of the photograph, wider than the tile: only
// what falls inside the tile shows.
inline constexpr int PaintedWidth = 161;
inline constexpr int PaintedHeight = 147;

// Home cell of tile k = 4 * row + column.
constexpr float HomeLeft(int k) { return BoardLeft + TileWidth * static_cast<float>(k % Columns); }
constexpr float HomeTop(int k) { return BoardTop + TileHeight * static_cast<float>(k / Columns); }

}  // namespace board
