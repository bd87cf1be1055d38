// accessibility.cpp: the words assistive technology says of the board.
#include "window/accessibility.h"

namespace accessible {

namespace {
std::string rowAndColumn(int cell) {
  return std::to_string(board::RowOf(cell) + 1) + "行" + std::to_string(board::ColumnOf(cell) + 1) + "列";
}
}  // namespace

std::string PieceName(int tile) { return "ピース " + rowAndColumn(tile); }

std::string PositionDescription(int cell) { return "位置 " + rowAndColumn(cell); }

std::string MoveAnnouncement(const board::Board& after, const board::Slide& slid) {
  std::string said;
  for (const int tile : slid) {
    if (!said.empty()) said += "、";
    said += PieceName(tile) + "を" + PositionDescription(after.cellOf(tile)) + "へ";
  }
  return said;
}

}  // namespace accessible
