// moves.cpp: the arrow keys and the clicks on tiles. Each asks the board to move, places the tiles
// where the board then says, and ends with the completion check, whether anything moved or not.
#include "board/geometry.h"
#include "forms/keys.h"
#include "window/accessibility.h"
#include "window/form1.h"

// The board takes the program's key codes for its arrows.
static_assert(board::Arrow::Left == forms::Key::Left && board::Arrow::Up == forms::Key::Up &&
              board::Arrow::Right == forms::Key::Right && board::Arrow::Down == forms::Key::Down);

void Form1::MoveByKey(int KeyCode) {
  Moved(board_.moveByKey(KeyCode));
  Hantei();
}

// The three key-down handlers behave alike: the key code is all that counts, not the shift
// state nor which control has the focus.
void Form1::Form_KeyDown(forms::KeyCode& KeyCode, std::int16_t /*Shift*/) { MoveByKey(KeyCode); }

void Form1::Command1_KeyDown(forms::KeyCode& KeyCode, std::int16_t /*Shift*/) { MoveByKey(KeyCode); }

void Form1::Picture2_KeyDown(std::int16_t /*Index*/, forms::KeyCode& KeyCode, std::int16_t /*Shift*/) {
  MoveByKey(KeyCode);
}

// A shown tile 11 can be clicked too: it is the gap, and moves nothing.
void Form1::Picture2_Click(std::int16_t Index) {
  Moved(board_.moveByClick(board_.cellOf(Index)));
  Hantei();
}

// A player's move: the tiles placed and the move said to assistive technology. The shuffle's
// moves are neither, one by one: it places the tiles once, at its end.
void Form1::Moved(const board::Slide& slid) {
  if (Shuffling) return;
  PlaceTiles();
  if (!slid.empty()) Announce(accessible::MoveAnnouncement(board_, slid));
}

void Form1::PlaceTiles() {
  for (int k = 0; k < board::TileCount; ++k) {
    const int cell = board_.cellOf(k);
    Picture2[k].SetLeft(board::CellLeft(cell));
    Picture2[k].SetTop(board::CellTop(cell));
    Picture2[k].SetAccessibleDescription(accessible::PositionDescription(cell));  // for a screen reader
  }
  Picture2[board::GapTile].SetVisible(board_.gapTileShown());
  Timer1.Wake();  // the celebration looks at the board again
}

void Form1::SetBoard(const board::Board& board) {
  board_ = board;
  PlaceTiles();
}
