// keys.h: the arrow keys, by the program's key codes, as the ways the board's tiles slide.
#pragma once

#include <optional>

#include "board/board.h"

namespace keys {

// The way an arrow key slides a tile: Left, Up, Right and Down their own ways; no other key
// slides one.
std::optional<board::Direction> DirectionOfKey(int keyCode);
// The arrow key that slides a tile `way`.
int KeyOf(board::Direction way);
// Ctrl+O, which opens a picture of the player's own: the O key with Ctrl alone.
bool OpensPicture(int keyCode, int shift);

}  // namespace keys
