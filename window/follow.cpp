// follow.cpp: the one place where the window follows the board. After a move only the tiles it
// moved are placed and described; loading and the shuffle place every tile once.
#include "board/geometry.h"
#include "window/accessibility.h"
#include "window/form1.h"

void Form1::PlaceTile(int tile) {
  const int cell = board_.cellOf(tile);
  Picture2[tile].SetLeft(board::CellLeft(cell));
  Picture2[tile].SetTop(board::CellTop(cell));
  // For a screen reader.
  Picture2[tile].SetAccessibleDescription(accessible::PositionDescription(cell));
}

void Form1::Follow(const board::Slide& slid) {
  for (const int tile : slid) PlaceTile(tile);
  if (!slid.empty()) PlaceTile(board::GapTile);  // the gap's tile changed places with each of them
  Followed(!slid.empty());
}

void Form1::FollowAll() {
  for (int tile = 0; tile < board::TileCount; ++tile) PlaceTile(tile);
  Followed(true);
}

void Form1::Followed(bool boardChanged) {
  Picture2[board::GapTile].SetVisible(board_.gapTileShown());
  Picture2.SetAccessibleDescription(accessible::BoardDescription(board_));  // the board as a whole
  if (boardChanged) EndCelebration();
  UpdateTimer();
}

void Form1::SetBoard(const board::Board& board) {
  board_ = board;
  FollowAll();
}
