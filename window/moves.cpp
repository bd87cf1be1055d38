// moves.cpp: the arrow keys and the clicks on tiles. Each asks the board to move, has the window
// follow it, and ends with the completion check, whether anything moved or not.
#include "window/accessibility.h"
#include "window/form1.h"
#include "window/keys.h"

void Form1::MoveByKey(int KeyCode) {
  if (const auto way = keys::DirectionOfKey(KeyCode)) Moved(board_.slide(*way));
  Hantei();
}

// A shown tile 11 can be clicked too: it is the gap, and moves nothing.
void Form1::Picture2_Click(std::int16_t Index) {
  Moved(board_.moveByClick(board_.cellOf(Index)));
  Hantei();
}

void Form1::Moved(const board::Slide& slid) {
  if (Shuffling) return;
  Follow(slid);
  if (!slid.empty()) Announce(accessible::MoveAnnouncement(board_, slid));
}
