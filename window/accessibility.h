// accessibility.h: what assistive technology (a screen reader) says of the window, never drawn:
// each tile named by the piece of the photograph it carries (the cell it belongs in) and
// described by where it stands now, the reference picture, the board as a group described by how
// it stands, each move as it happens, and the shuffle. The words are window/texts.h's.
#pragma once

#include <string>
#include <string_view>

#include "board/board.h"

namespace accessible {

// `pattern` (one of texts.h's) with {1} and {2} replaced by `first` and `second`.
std::string Filled(std::string_view pattern, const std::string& first,
                   const std::string& second = {});

// "ピース 2行3列": the tile whose home is row 2, column 3.
std::string PieceName(int tile);
// "位置 1行3列": a tile standing in row 1, column 3.
std::string PositionDescription(int cell);
// "ピース 2行3列を位置 1行3列へ": where each tile a move slid went, in the order it slid them.
std::string MoveAnnouncement(const board::Board& after, const board::Slide& slid);
// The board read in position order, row by row, each cell by the tile standing in it and the gap
// named: "1行目 ピース 1行1列、空き、ピース 2行3列、ピース 1行4列。2行目 …。3行目 …。"
std::string BoardDescription(const board::Board& board);
// "シャッフルしました。" and how the board stands now.
std::string ShuffleAnnouncement(const board::Board& board);

}  // namespace accessible
