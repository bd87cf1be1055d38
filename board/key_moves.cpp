// key_moves.cpp: the arrow keys slide the tile next to the gap into it.
#include <cmath>

#include "board/geometry.h"
#include "forms/keys.h"
#include "board/form1.h"

void Form1::MoveByKey(int KeyCode) {
  using board::TileHeight;
  using board::TileWidth;
  forms::PictureBox& gap = Picture2[board::GapTile];

  // Down moves the tile above the gap down, Up the tile below it up. The guard keeps the wanted
  // cell on the board, so exactly one of tiles 0 to 10 stands there and the search ends.
  if ((KeyCode == forms::Key::Down && gap.Top() > board::BoardTop) ||
      (KeyCode == forms::Key::Up && gap.Top() < board::BottomRowTop)) {
    SearchIndex = 0;
    for (;;) {
      const forms::PictureBox& k = Picture2[SearchIndex];
      if (k.Left() == gap.Left() && std::fabs(k.Top() - gap.Top()) == TileHeight &&
          ((KeyCode == forms::Key::Down && k.Top() < gap.Top()) ||
           (KeyCode == forms::Key::Up && k.Top() > gap.Top())))
        break;
      ++SearchIndex;
    }
    forms::PictureBox& neighbour = Picture2[SearchIndex];
    const float saved = neighbour.Top();
    neighbour.SetTop(gap.Top());
    gap.SetTop(saved);
  }

  // Right moves the tile left of the gap to the right, Left the tile right of it to the left.
  // A key passes at most one of the two guards; this one reads the gap's position afresh.
  if ((KeyCode == forms::Key::Right && gap.Left() > board::BoardLeft) ||
      (KeyCode == forms::Key::Left && gap.Left() < board::RightColumnLeft)) {
    SearchIndex = 0;
    for (;;) {
      const forms::PictureBox& k = Picture2[SearchIndex];
      if (k.Top() == gap.Top() && std::fabs(k.Left() - gap.Left()) == TileWidth &&
          ((KeyCode == forms::Key::Right && k.Left() < gap.Left()) ||
           (KeyCode == forms::Key::Left && k.Left() > gap.Left())))
        break;
      ++SearchIndex;
    }
    forms::PictureBox& neighbour = Picture2[SearchIndex];
    const float saved = neighbour.Left();
    neighbour.SetLeft(gap.Left());
    gap.SetLeft(saved);
  }

  Hantei();
}

// The three key-down handlers behave alike: the key code is all that counts, not the shift
// state nor which control has the focus.
void Form1::Form_KeyDown(forms::KeyCode& KeyCode, std::int16_t /*Shift*/) { MoveByKey(KeyCode); }

void Form1::Command1_KeyDown(forms::KeyCode& KeyCode, std::int16_t /*Shift*/) { MoveByKey(KeyCode); }

void Form1::Picture2_KeyDown(std::int16_t /*Index*/, forms::KeyCode& KeyCode,
                             std::int16_t /*Shift*/) {
  MoveByKey(KeyCode);
}
