// shuffle.cpp: the Shuffle button plays 1250 random arrow keys through the key moves.
#include <cmath>

#include "board/celebration.h"
#include "board/geometry.h"
#include "forms/keys.h"
#include "forms/random.h"
#include "board/form1.h"

namespace {
constexpr int Passes = 1250;
constexpr int CodeRange = 4;  // the four arrow keys, Left (37) to Down (40)
}  // namespace

void Form1::Command1_Click() {
  Shuffling = true;  // keeps the completion check silent through the passes
  for (SecondSearchIndex = 1; SecondSearchIndex <= Passes; ++SecondSearchIndex) {
    // Formed in double, so that the largest number below 1 still gives Down (40), never 41.
    const int code = static_cast<int>(
        std::floor(static_cast<double>(forms::Rnd()) * CodeRange + forms::Key::Left));
    // A code that pushes against an edge moves nothing; the pass is used up all the same.
    MoveByKey(code);
  }
  Picture2[board::GapTile].SetVisible(false);
  Shuffling = false;
  Particles[0].Y = board::GroundY;  // the celebration's rocket back on the ground
}
