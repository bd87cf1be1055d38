// board.h: the puzzle itself: which tile stands in each cell, where the gap is, whether the gap's
// own tile is shown, the moves by key and by click, and the solved test. It knows nothing of
// windows or toolkits; the window places its tiles from it after every change.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace board {

inline constexpr int Rows = 3;
inline constexpr int Columns = 4;
inline constexpr int Cells = Rows * Columns;
inline constexpr int TileCount = Cells;
// The tile whose home is the bottom-right cell. Hidden during play, it stands for the gap.
inline constexpr int GapTile = TileCount - 1;

// Cells are numbered row by row from the top-left: cell = Columns * row + column. Tile k's home
// is cell k.
constexpr int RowOf(int cell) { return cell / Columns; }
constexpr int ColumnOf(int cell) { return cell % Columns; }
constexpr int CellAt(int row, int column) { return Columns * row + column; }

// The way a tile slides into the gap: Down takes the tile above the gap, Up the one below it,
// Right the one on its left, Left the one on its right.
enum class Direction { Left, Up, Right, Down };

// The tiles one move slid, each by one cell toward the gap, the one that was next to the gap
// first. Empty when the move moved nothing.
class Slide {
 public:
  static constexpr int Longest = std::max(Rows, Columns) - 1;  // a whole row or column

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int operator[](int i) const { return tiles_[static_cast<std::size_t>(i)]; }  // 0 <= i < size()
  const std::int8_t* begin() const { return tiles_.data(); }
  const std::int8_t* end() const { return tiles_.data() + size_; }
  void add(int tile) { tiles_[static_cast<std::size_t>(size_++)] = static_cast<std::int8_t>(tile); }

 private:
  std::array<std::int8_t, Longest> tiles_{};
  int size_ = 0;
};

class Board {
 public:
  // Every tile at home, the gap's tile hidden.
  Board();
  // `tileAt[cell]` stands in each cell: every tile 0 to 11 exactly once. Any other arrangement
  // stops the program; parse() (notation.h) checks a picture of a board first.
  explicit Board(const std::array<int, Cells>& tileAt);

  // 0 <= cell < Cells
  int tileAt(int cell) const { return tiles_[static_cast<std::size_t>(cell)]; }
  // 0 <= tile < TileCount
  int cellOf(int tile) const;
  // The gap is wherever the gap's tile stands, shown or not.
  int gap() const { return cellOf(GapTile); }
  // Every tile in its home cell, the gap's tile too.
  bool solved() const;

  // The gap's tile is shown once the puzzle is solved, and hidden by the next shuffle. Moves take
  // no notice: a shown gap tile changes places with the tiles it meets like the hidden one.
  bool gapTileShown() const { return gapTileShown_; }
  void setGapTileShown(bool shown) { gapTileShown_ = shown; }

  // Slides the tile next to the gap that `way` takes into the gap. Where that tile would come
  // from beyond the edge of the board, nothing moves.
  Slide slide(Direction way);
  // A click on a cell in the gap's row or column slides the tile there, and every tile between it
  // and the gap, one cell toward the gap; the gap ends where the clicked tile stood. Any other
  // cell, the gap's own included, moves nothing. 0 <= cell < Cells.
  Slide moveByClick(int cell);

  friend bool operator==(const Board&, const Board&) = default;

 private:
  std::array<std::int8_t, Cells> tiles_;  // the tile standing in each cell
  bool gapTileShown_ = false;
};

// The shuffle makes this many random slides (a slide against an edge moves nothing, and counts)...
inline constexpr int ShufflePasses = 1250;
// ...each drawn from a random number 0 <= r < 1: Left, Up, Right or Down with a quarter's chance
// each, in that order.
Direction ShuffleDirection(float r);

}  // namespace board
