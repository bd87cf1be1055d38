// pointer_moves.cpp: a click on a tile in the gap's row or column slides it, and every tile
// between it and the gap, one cell toward the gap.
#include <cmath>

#include "board/geometry.h"
#include "board/form1.h"

void Form1::Picture2_Click(std::int16_t Index) {
  using board::ThreeColumns;
  using board::TileHeight;
  using board::TileWidth;
  using board::TwoColumns;
  using board::TwoRows;
  forms::PictureBox& C = Picture2[Index];
  forms::PictureBox& G = Picture2[board::GapTile];
  auto distance = [](float a, float b) { return std::fabs(a - b); };

  // Five separate tests, each reading the positions afresh. After any move the clicked tile
  // stands next to the gap, which none of the later tests accepts, so a click moves at most once.
  // Every search stops: its cell lies on the board, away from the gap and the clicked tile, so
  // exactly one of tiles 0 to 10 stands there.

  // One cell in a row.
  if (G.Top() == C.Top() && distance(G.Left(), C.Left()) == TileWidth) {
    const float saved = C.Left();
    C.SetLeft(G.Left());
    G.SetLeft(saved);
  }

  // Two cells in a row: the middle tile K stands half way.
  if (G.Top() == C.Top() && distance(G.Left(), C.Left()) == TwoColumns) {
    SearchIndex = 0;
    while (!(Picture2[SearchIndex].Left() == (G.Left() + C.Left()) / 2 &&
             Picture2[SearchIndex].Top() == G.Top()))
      ++SearchIndex;
    forms::PictureBox& K = Picture2[SearchIndex];
    const float saved = C.Left();
    C.SetLeft(K.Left());
    K.SetLeft(G.Left());
    G.SetLeft(saved);
  }

  // Three cells in a row: K next to the gap, M next to the clicked tile.
  if (G.Top() == C.Top() && distance(G.Left(), C.Left()) == ThreeColumns) {
    SearchIndex = 0;
    while (!(distance(Picture2[SearchIndex].Left(), G.Left()) == TileWidth &&
             Picture2[SearchIndex].Top() == G.Top()))
      ++SearchIndex;
    SecondSearchIndex = 0;
    while (!(distance(Picture2[SecondSearchIndex].Left(), C.Left()) == TileWidth &&
             Picture2[SecondSearchIndex].Top() == C.Top()))
      ++SecondSearchIndex;
    forms::PictureBox& K = Picture2[SearchIndex];
    forms::PictureBox& M = Picture2[SecondSearchIndex];
    const float saved = C.Left();
    C.SetLeft(M.Left());
    M.SetLeft(K.Left());
    K.SetLeft(G.Left());
    G.SetLeft(saved);
  }

  // One cell in a column.
  if (G.Left() == C.Left() && distance(G.Top(), C.Top()) == TileHeight) {
    const float saved = C.Top();
    C.SetTop(G.Top());
    G.SetTop(saved);
  }

  // Two cells in a column: the middle tile K stands half way.
  if (G.Left() == C.Left() && distance(G.Top(), C.Top()) == TwoRows) {
    SearchIndex = 0;
    while (!(Picture2[SearchIndex].Top() == (G.Top() + C.Top()) / 2 &&
             Picture2[SearchIndex].Left() == G.Left()))
      ++SearchIndex;
    forms::PictureBox& K = Picture2[SearchIndex];
    const float saved = C.Top();
    C.SetTop(K.Top());
    K.SetTop(G.Top());
    G.SetTop(saved);
  }

  Hantei();
}
