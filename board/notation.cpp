// notation.cpp: boards as small pictures.
#include "board/notation.h"

namespace board {

char tileMark(int tile) {
  if (tile == GapTile) return '.';
  return static_cast<char>(tile < 10 ? '0' + tile : 'A' + (tile - 10));
}

int tileOfMark(char mark) {
  if (mark == '.') return GapTile;
  if (mark >= '0' && mark <= '9') return mark - '0';
  // The bound works out to 'B', so 'A' is the one letter accepted; tile 11 is written '.' alone.
  if (mark >= 'A' && mark < 'A' + GapTile - 10) return 10 + (mark - 'A');
  return -1;
}

std::optional<Board> parse(std::string_view picture) {
  std::array<int, Cells> tiles{};
  std::array<bool, TileCount> seen{};
  int row = 0, column = 0;
  for (const char ch : picture) {
    if (ch == ' ') continue;
    if (ch == '/') {
      if (column != Columns) return std::nullopt;
      ++row;
      column = 0;
      continue;
    }
    const int tile = tileOfMark(ch);
    // The order matters: a negative tile must be refused before it indexes seen, and a full row or
    // a fourth one before CellAt forms an index.
    if (tile < 0 || row >= Rows || column >= Columns || seen[static_cast<std::size_t>(tile)])
      return std::nullopt;
    seen[static_cast<std::size_t>(tile)] = true;
    tiles[static_cast<std::size_t>(CellAt(row, column++))] = tile;
  }
  // Refuses empty or short pictures, and a closing '/', which leaves row 3, column 0.
  if (row != Rows - 1 || column != Columns) return std::nullopt;
  // Twelve cells filled without a repeat hold every tile once, so the constructor cannot abort.
  return Board(tiles);
}

std::string picture(const Board& board) {
  std::string out;
  for (int cell = 0; cell < Cells; ++cell) {
    if (cell > 0) out += ColumnOf(cell) == 0 ? '/' : ' ';
    out += tileMark(board.tileAt(cell));
  }
  return out;
}

}  // namespace board
