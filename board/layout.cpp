// layout.cpp: loading the window: the tiles sized, placed in their home cells and painted.
#include <cmath>

#include "board/celebration.h"
#include "board/geometry.h"
#include "forms/random.h"
#include "board/form1.h"

void Form1::Form_Load() {
  forms::Randomize();
  Picture1.SetScaleMode(forms::ScaleMode::Pixel);

  for (int r = 0; r < board::Rows; ++r) {
    for (int c = 0; c < board::Columns; ++c) {
      forms::PictureBox& tile = Picture2[board::Columns * r + c];
      // Tile 0 is handled first, so its size is set by the time any tile reads it.
      tile.SetWidth(Picture1.Width() / board::Columns);
      tile.SetHeight(Picture1.Height() / board::Rows);
      tile.SetTop(static_cast<float>(16 + r * Picture2[0].Height()));
      tile.SetLeft(static_cast<float>(10 + c * Picture2[0].Width()));
      tile.SetScaleMode(forms::ScaleMode::Pixel);
      tile.PaintPicture(Picture1.Picture(), 0, 0, board::PaintedWidth, board::PaintedHeight,
                        static_cast<float>(c * Picture2[0].Width()),
                        static_cast<float>(r * Picture2[0].Height()), board::PaintedWidth,
                        board::PaintedHeight, forms::RasterOp::SourceCopy);
    }
  }
  Picture3.SetTop(16);

  // The celebration's particles: a rocket, then three groups of 15 sparks around one point.
  Particles[0].X = board::LaunchX;
  Particles[0].Y = board::GroundY;
  constexpr forms::Color SparkColors[] = {0x00FFFF, 0x0000FF, 0xFFFF00};  // yellow, red, cyan
  for (int g = 0; g <= 2; ++g) {
    for (int m = 1; m <= 15; ++m) {
      Particle& p = Particles[static_cast<std::size_t>(15 * g + m)];
      p.X = board::LaunchX;
      p.Y = board::BurstY;
      p.Angle = static_cast<float>(6.28 * m / 15);
      p.Color = SparkColors[static_cast<int>(std::floor(forms::Rnd() * 3.0))];
    }
  }

  Picture2[board::GapTile].SetVisible(false);

  // The player's first sight of the board is already scrambled.
  Command1_Click();
}
