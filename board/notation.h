// notation.h: a board written as a small picture, as tests and messages about boards write it:
// rows from the top separated by '/', each cell a tile's number (A for 10), '.' for the gap's
// tile: "0 1 2 3/4 . 6 7/8 9 A 5". Spaces are optional.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace board {

// The board the picture shows, its gap's tile hidden; none unless the picture has 3 rows of 4
// cells holding every tile once.
std::optional<Board> parse(std::string_view picture);
// The picture of a board, with single spaces: "0 1 2 3/4 5 6 7/8 9 A .".
std::string picture(const Board& board);

// The character a tile is written with, and back (-1 for any other character).
char tileMark(int tile);
int tileOfMark(char mark);

}  // namespace board
