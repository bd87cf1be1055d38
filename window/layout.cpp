// layout.cpp: loading the window: the tiles sized, placed in their home cells and painted, the
// celebration's particles made ready, and the first shuffle.
#include <cmath>

#include "board/geometry.h"
#include "forms/random.h"
#include "window/celebration.h"
#include "window/form1.h"

namespace {
// Each tile is painted with a rectangle of the photograph this size, wider than the tile: only
// what falls inside the tile shows.
constexpr float PaintedWidth = 161;
constexpr float PaintedHeight = 147;
}  // namespace

void Form1::Form_Load() {
  forms::Randomize();
  Picture1.SetScaleMode(forms::ScaleMode::Pixel);

  // Tile 0 is handled first, so its size is set by the time any tile reads it.
  for (int r = 0; r < board::Rows; ++r) {
    for (int c = 0; c < board::Columns; ++c) {
      forms::PictureBox& tile = Picture2[board::CellAt(r, c)];
      tile.SetWidth(Picture1.Width() / board::Columns);
      tile.SetHeight(Picture1.Height() / board::Rows);
      tile.SetScaleMode(forms::ScaleMode::Pixel);
      tile.PaintPicture(Picture1.Picture(), 0, 0, PaintedWidth, PaintedHeight,
                        static_cast<float>(c * Picture2[0].Width()),
                        static_cast<float>(r * Picture2[0].Height()), PaintedWidth, PaintedHeight);
    }
  }
  board_ = board::Board();  // every tile in its home cell
  PlaceTiles();
  Picture3.SetTop(board::BoardTop);  // level with the board

  // The celebration's particles: a rocket, then three groups of 15 sparks around one point.
  Particles[0].X = celebration::LaunchX;
  Particles[0].Y = celebration::GroundY;
  constexpr forms::Color SparkColors[] = {0x00FFFF, 0x0000FF, 0xFFFF00};  // yellow, red, cyan
  for (int g = 0; g <= 2; ++g) {
    for (int m = 1; m <= celebration::SparksPerGroup; ++m) {
      Particle& p = Particles[static_cast<std::size_t>(celebration::SparksPerGroup * g + m)];
      p.X = celebration::LaunchX;
      p.Y = celebration::BurstY;
      p.Angle = static_cast<float>(6.28 * m / celebration::SparksPerGroup);
      p.Color = SparkColors[static_cast<int>(std::floor(forms::Rnd() * 3.0))];
    }
  }

  board_.setGapTileShown(false);  // tile 11 hidden: its cell is the gap
  PlaceTiles();

  // The player's first sight of the board is already scrambled.
  Command1_Click();
}
