// layout.cpp: loading the window: the tiles sized and painted, placed in their home cells with
// tile 11 hidden, the celebration's particles made ready, and the first shuffle.
#include <cmath>

#include "board/geometry.h"
#include "forms/random.h"
#include "window/celebration.h"
#include "window/form1.h"

void Form1::Form_Load() {
  forms::Randomize();
  Picture1.SetScaleMode(forms::ScaleMode::Pixel);

  PaintTiles();
  board_ = board::Board();  // every tile in its home cell, tile 11 hidden: its cell is the gap
  FollowAll();
  Picture3.SetTop(board::BoardTop);  // level with the board, as designed already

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

  // The player's first sight of the board is already scrambled.
  Command1_Click();

  // A picture of the player's own, given at start, in place of the photograph.
  if (startPicture_) {
    forms::PictureFault fault;
    ownPictureAtStart_ = TakePicture(*startPicture_, fault);
    if (!ownPictureAtStart_) startFault_ = PictureFaultMessage(startPicture_->Name(), fault);
    startPicture_.reset();
  }
}
