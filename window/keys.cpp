// keys.cpp: the arrow keys as the board's directions.
#include "window/keys.h"

#include "forms/keys.h"

namespace keys {

std::optional<board::Direction> DirectionOfKey(int keyCode) {
  switch (keyCode) {
    case forms::Key::Left: return board::Direction::Left;
    case forms::Key::Up: return board::Direction::Up;
    case forms::Key::Right: return board::Direction::Right;
    case forms::Key::Down: return board::Direction::Down;
    default: return std::nullopt;
  }
}

// Inverse of DirectionOfKey: Shuffle turns a direction into a key here and MoveByKey turns it
// back, so both switches must pair alike.
int KeyOf(board::Direction way) {
  switch (way) {
    case board::Direction::Left: return forms::Key::Left;
    case board::Direction::Up: return forms::Key::Up;
    case board::Direction::Right: return forms::Key::Right;
    case board::Direction::Down: return forms::Key::Down;
  }
  // Reached only when `way` is none of the four cases above.
  return forms::Key::Unknown;
}

bool OpensPicture(int keyCode, int shift) {
  // Equality, not a bit test: with Shift held as well, O goes to MoveByKey.
  return keyCode == 'O' && shift == forms::ShiftMaskCtrl;
}

}  // namespace keys
