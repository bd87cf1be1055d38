// completion.cpp: the completion check that runs after every key press and tile click.
#include "board/geometry.h"
#include "forms/message_box.h"
#include "board/form1.h"

bool Form1::TilesAtHome() const {
  // Tile 11 included: the gap must be the bottom-right cell. Positions are compared exactly;
  // every position the moves produce is a whole number.
  for (int r = 0; r <= 2; ++r) {
    for (int c = 0; c <= 3; ++c) {
      const forms::PictureBox& tile = Picture2[4 * r + c];
      if (static_cast<float>(132 * c + 10) != tile.Left() ||
          static_cast<float>(147 * r + 16) != tile.Top())
        return false;
    }
  }
  return true;
}

void Form1::Hantei() {
  if (Shuffling) return;
  if (!TilesAtHome()) return;
  Picture2[board::GapTile].SetVisible(true);
  Timer1.SetEnabled(true);
  forms::MsgBox("すごいですね！　完成しました", forms::MsgBoxExclamation, "蒼嶺学舎");
}
