// picture_box.h: a picture area: a stored picture shown unscaled from its top-left corner, and a
// persistent drawing above it that moves with the area and survives hiding and covering. How an
// area looks on a screen of any scale is composed here, once for every back end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/control.h"
#include "forms/image.h"

namespace forms {

// Units of a picture area's drawing coordinates.
enum class ScaleMode { Twip = 1, Pixel = 3 };
inline constexpr int TwipsPerPixel = 15;

enum class BorderStyle { None = 0, FixedSingle = 1 };

// How Circle fills its inside.
enum class FillStyle { Solid = 0, Transparent = 1 };

// The colour of a picture area's single frame.
inline constexpr Color FrameColor = 0x606060;

class PictureBox : public Control {
 public:
  PictureBox(Form& parent, int left, int top, int width, int height);

  void SetWidth(int width) override;
  void SetHeight(int height) override;

  const std::shared_ptr<const Image>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<const Image> picture);

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }

  void SetBorderStyle(BorderStyle style);
  // Pixels of frame on each side of the drawing area.
  int borderWidth() const { return borderStyle_ == BorderStyle::FixedSingle ? 1 : 0; }

  void SetBackColor(Color color);

  // Copies the rectangle (sx, sy, sw, sh) of `source` into (dx, dy, dw, dh) of the persistent
  // drawing, all in this area's scale units: the source's pixels unchanged (a source copy), where
  // the sizes are equal; unequal sizes stretch by nearest pixel. Pixels that fall outside the
  // source or the drawing are left alone. The area keeps `source`, to draw it again at other
  // screen scales.
  void PaintPicture(std::shared_ptr<const Image> source, float dx, float dy, float dw, float dh,
                    float sx, float sy, float sw, float sh);

  void SetFillColor(Color color) { fillColor_ = color; }
  void SetFillStyle(FillStyle style) { fillStyle_ = style; }

  // Draws a circle into the persistent drawing: centre and radius in this area's scale units,
  // a one-pixel outline in `color`, the inside in FillColor unless the fill is transparent.
  void Circle(float x, float y, float radius, Color color);

  // Clears the persistent drawing, leaving the picture and the background.
  void Cls();

  // What the area shows on a screen with `scale` device pixels to each of its pixels, `width` x
  // `height` device pixels (the back end rounds the area's edges, so that neighbours meet): the
  // background, the picture from the top-left corner of the drawing area and clipped there, the
  // persistent drawing where something was drawn, and the frame. At scale 1 every pixel is the
  // area's own. At other scales the frame is a whole number of device pixels, drawings are drawn
  // again at that scale, and pictures are resampled from their sources (with Resample, unless a
  // test gives another), once for each source and size however many areas show them.
  Image compose(int width, int height, double scale = 1, const Resampler& resample = {}) const;

 private:
  // What was drawn since the last Cls, in pixels of the drawing area: the persistent drawing is
  // these, drawn again in order whenever the area is composed, at any scale (no buffer is kept).
  struct Stroke {
    std::shared_ptr<const Image> source;  // a picture painted, or none for a circle
    int dx = 0, dy = 0, dw = 0, dh = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    float cx = 0, cy = 0, radius = 0;
    std::uint32_t outline = 0, inside = 0;
    bool filled = false;
    // The part of the drawing area it can show: the area's size when it was drawn, made smaller
    // by every shrinking since. What a smaller area cut off stays cut off when it grows again.
    int clipWidth = 0, clipHeight = 0;
  };
  // Where strokes land in a composed image: the drawing area's corner and size there.
  struct Target {
    Image& image;
    int left, top, width, height;
  };

  float toPixels(float units) const;
  int drawingWidth() const;  // the drawing area: the area inside its frame
  int drawingHeight() const;
  Stroke clipped(Stroke stroke) const;  // with the drawing area's present size as its clip
  void shrinkClips();
  static void draw(const Target& into, const Stroke& stroke, double scale,
                   const Resampler& resample);

  std::shared_ptr<const Image> picture_;
  std::vector<Stroke> strokes_;
  ScaleMode scaleMode_ = ScaleMode::Twip;
  BorderStyle borderStyle_ = BorderStyle::None;
  Color backColor_ = SystemFaceColor;
  Color fillColor_ = 0;
  FillStyle fillStyle_ = FillStyle::Transparent;
};

}  // namespace forms
