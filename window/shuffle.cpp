// shuffle.cpp: the Shuffle button plays 1250 random arrow keys through the key moves.
#include "forms/random.h"
#include "window/accessibility.h"
#include "window/celebration.h"
#include "window/form1.h"
#include "window/keys.h"

void Form1::Command1_Click() {
  Shuffle();
  // Said to a player who is there: the shuffle of loading comes before the window is shown.
  if (Visible()) Announce(accessible::ShuffleAnnouncement(board_));
}

void Form1::Shuffle() {
  Shuffling = true;  // keeps the completion check silent through the passes
  for (SecondSearchIndex = 1; SecondSearchIndex <= board::ShufflePasses; ++SecondSearchIndex) {
    // A key that pushes against an edge moves nothing; the pass is used up all the same.
    MoveByKey(keys::KeyOf(board::ShuffleDirection(forms::Rnd())));
  }
  board_.setGapTileShown(false);
  Shuffling = false;
  FollowAll();
  Particles[0].Y = celebration::GroundY;  // the celebration's rocket back on the ground
}
