// board.cpp: the cells, the moves and the solved test.
#include "board/board.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace board {

Board::Board() {
  for (int cell = 0; cell < Cells; ++cell)
    tiles_[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(cell);
}

Board::Board(const std::array<int, Cells>& tileAt) {
  std::array<bool, TileCount> seen{};
  for (int cell = 0; cell < Cells; ++cell) {
    const int tile = tileAt[static_cast<std::size_t>(cell)];
    if (tile < 0 || tile >= TileCount || seen[static_cast<std::size_t>(tile)]) {
      std::fprintf(stderr, "A board must hold every tile once: cell %d holds %d\n", cell, tile);
      std::abort();
    }
    seen[static_cast<std::size_t>(tile)] = true;
    tiles_[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(tile);
  }
}

int Board::cellOf(int tile) const {
  return static_cast<int>(std::find(tiles_.begin(), tiles_.end(), tile) - tiles_.begin());
}

bool Board::solved() const {
  for (int cell = 0; cell < Cells; ++cell)
    if (tileAt(cell) != cell) return false;
  return true;
}

Slide Board::slide(Direction way) {
  const int g = gap(), row = RowOf(g), column = ColumnOf(g);
  // The tile comes from the cell beside the gap on the side the direction points away from.
  switch (way) {
    case Direction::Down: return row > 0 ? moveByClick(g - Columns) : Slide{};
    case Direction::Up: return row < Rows - 1 ? moveByClick(g + Columns) : Slide{};
    case Direction::Right: return column > 0 ? moveByClick(g - 1) : Slide{};
    case Direction::Left: return column < Columns - 1 ? moveByClick(g + 1) : Slide{};
  }
  return Slide{};
}

Slide Board::moveByClick(int cell) {
  // The clicked cell must share precisely one of its row and column with the gap. The gap then
  // walks to it one cell at a time, each tile on the way taking the gap's cell.
  const int g = gap();
  int step = 0;
  if (cell != g && RowOf(cell) == RowOf(g)) step = cell > g ? 1 : -1;
  if (cell != g && ColumnOf(cell) == ColumnOf(g)) step = cell > g ? Columns : -Columns;
  Slide slid;
  if (step == 0) return slid;
  for (int at = g; at != cell; at += step) {
    slid.add(tileAt(at + step));
    std::swap(tiles_[static_cast<std::size_t>(at)], tiles_[static_cast<std::size_t>(at + step)]);
  }
  return slid;
}

Direction ShuffleDirection(float r) {
  // Formed in double, so that the largest number below 1 still gives Down, never one past it.
  return static_cast<Direction>(static_cast<int>(std::floor(static_cast<double>(r) * 4)));
}

}  // namespace board
