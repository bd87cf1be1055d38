// shuffle.cpp: the Shuffle button plays 1250 random arrow keys through the key moves.
#include "forms/random.h"
#include "window/celebration.h"
#include "window/form1.h"

void Form1::Command1_Click() {
  Shuffling = true;  // keeps the completion check silent through the passes
  for (SecondSearchIndex = 1; SecondSearchIndex <= board::ShufflePasses; ++SecondSearchIndex) {
    // A key that pushes against an edge moves nothing; the pass is used up all the same.
    MoveByKey(board::ShuffleKey(forms::Rnd()));
  }
  board_.setGapTileShown(false);
  Shuffling = false;
  PlaceTiles();
  Particles[0].Y = celebration::GroundY;  // the celebration's rocket back on the ground
}
