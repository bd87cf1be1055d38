// picture.cpp: the picture the tiles and the reference show: each tile painted with its share of
// it, and another picture (the player's own) put in its place, the board then shuffled anew.
#include "board/geometry.h"
#include "window/form1.h"

namespace {
// Each tile is painted with a rectangle of the photograph this size, wider than the tile: only
// what falls inside the tile shows.
constexpr float PaintedWidth = 161;
constexpr float PaintedHeight = 147;
}  // namespace

// Each tile its share of the source picture. Tile 0 is handled first, so its size is set by the
// time any tile reads it.
void Form1::PaintTiles() {
  const board::TileSize size = board::TileSizeIn(Picture1.Width(), Picture1.Height());
  for (int r = 0; r < board::Rows; ++r) {
    for (int c = 0; c < board::Columns; ++c) {
      forms::PictureBox& tile = Picture2[board::CellAt(r, c)];
      tile.SetWidth(size.width);
      tile.SetHeight(size.height);
      tile.SetScaleMode(forms::ScaleMode::Pixel);
      tile.Cls();
      tile.PaintPicture(Picture1.Picture(), 0, 0, PaintedWidth, PaintedHeight,
                        static_cast<float>(c * Picture2[0].Width()),
                        static_cast<float>(r * Picture2[0].Height()), PaintedWidth, PaintedHeight);
    }
  }
}

// The picture in `file`, made the photograph's shape and size, on the tiles and the reference;
// false with the fault if the file gives none, and nothing changed.
bool Form1::TakePicture(const forms::FileIn& file, forms::PictureFault& fault) {
  std::vector<unsigned char> bytes;
  fault = file.Read(bytes);
  if (fault != forms::PictureFault::None) return false;
  // The shape and size of the photograph the program keeps, whatever picture stands there now.
  const auto& photo = *Picture1.Picture();
  const forms::Picture picture = forms::PictureFromBytes(bytes, photo.width, photo.height);
  fault = picture.fault;
  if (!picture.image) return false;
  Picture1.SetPicture(picture.image);
  Picture3.Cls();  // the fireworks' drawing goes with the picture it was drawn on
  Picture3.SetPicture(picture.image);
  PaintTiles();
  Shuffle();
  return true;
}
