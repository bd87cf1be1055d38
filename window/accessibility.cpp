// accessibility.cpp: the words assistive technology says of the board.
#include "window/accessibility.h"

#include <string_view>

#include "window/texts.h"

namespace accessible {

// Goes through the pattern once, so a marker inside an inserted text is copied as it stands, not
// filled in again.
std::string Filled(std::string_view pattern, const std::string& first, const std::string& second) {
  std::string out;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    // Near the end substr returns fewer than three characters, which simply match neither marker.
    if (pattern.substr(at, 3) == "{1}" || pattern.substr(at, 3) == "{2}") {
      out += pattern[at + 1] == '1' ? first : second;
      // The loop's own step passes the marker's third character.
      at += 2;
    } else {
      out += pattern[at];
    }
  }
  return out;
}

namespace {

std::string atCell(std::string_view pattern, int cell) {
  // Rows and columns count from 0 but are spoken from 1: row 1, column 2 is said as 2 and 3.
  return Filled(pattern, std::to_string(board::RowOf(cell) + 1),
                std::to_string(board::ColumnOf(cell) + 1));
}

}  // namespace

// A tile's number is also its home cell's, so its name stays the same wherever it stands.
std::string PieceName(int tile) { return atCell(texts::PieceName, tile); }

std::string PositionDescription(int cell) { return atCell(texts::Position, cell); }

std::string MoveAnnouncement(const board::Board& after, const board::Slide& slid) {
  std::string said;
  for (const int tile : slid) {
    if (!said.empty()) said += texts::ListSeparator;
    said += Filled(texts::MovedTo, PieceName(tile), PositionDescription(after.cellOf(tile)));
  }
  return said;
}

std::string BoardDescription(const board::Board& board) {
  std::string said;
  for (int row = 0; row < board::Rows; ++row) {
    std::string cells;
    for (int column = 0; column < board::Columns; ++column) {
      const int tile = board.tileAt(board::CellAt(row, column));
      if (column > 0) cells += texts::ListSeparator;
      // The gap holds a tile too, called empty only while that tile is hidden.
      cells += tile == board::GapTile && !board.gapTileShown() ? texts::EmptyCell : PieceName(tile);
    }
    // Nothing is added between rows, so any break must come from the pattern.
    said += Filled(texts::BoardRow, std::to_string(row + 1), cells);
  }
  return said;
}

std::string ShuffleAnnouncement(const board::Board& board) {
  return Filled(texts::Shuffled, BoardDescription(board));
}

}  // namespace accessible
