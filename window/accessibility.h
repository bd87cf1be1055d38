// accessibility.h: what assistive technology (a screen reader) says of the window, never drawn:
// each tile named by the piece of the photograph it carries (the cell it belongs in) and
// described by where it stands now, the reference picture, the board as a group, and each move as
// it happens. Rows and columns are counted from 1, in ASCII digits.
#pragma once

#include <string>

#include "board/board.h"

namespace accessible {

inline constexpr char ReferenceName[] = "見本の写真";
inline constexpr char BoardName[] = "盤面";

// "ピース 2行3列": the tile whose home is row 2, column 3.
std::string PieceName(int tile);
// "位置 1行3列": a tile standing in row 1, column 3.
std::string PositionDescription(int cell);
// "ピース 2行3列を位置 1行3列へ": where each tile a move slid went, in the order it slid them.
std::string MoveAnnouncement(const board::Board& after, const board::Slide& slid);

}  // namespace accessible
