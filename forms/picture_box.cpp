// picture_box.cpp: the picture area's state and its drawing operations.
#include "forms/picture_box.h"

#include <algorithm>
#include <cmath>

#include "forms/backend.h"

namespace forms {

PictureBox::PictureBox(Form& parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {
  attach(backend::createPictureBoxPeer(*this));
}

void PictureBox::SetWidth(int width) {
  Control::SetWidth(width);
  resizeDrawing();
}

void PictureBox::SetHeight(int height) {
  Control::SetHeight(height);
  resizeDrawing();
}

void PictureBox::SetPicture(std::shared_ptr<const Image> picture) {
  picture_ = std::move(picture);
  peer().refresh();
}

void PictureBox::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  resizeDrawing();
  peer().refresh();
}

void PictureBox::SetBackColor(Color color) {
  backColor_ = color;
  peer().refresh();
}

void PictureBox::resizeDrawing() {
  if (drawingEmpty_) {
    drawing_ = Image();
    return;
  }
  const int inset = 2 * borderWidth();
  drawing_.resize(std::max(Width() - inset, 0), std::max(Height() - inset, 0));
}

Image& PictureBox::drawingForUse() {
  if (drawingEmpty_) {
    drawingEmpty_ = false;
    resizeDrawing();
  }
  return drawing_;
}

float PictureBox::toPixels(float units) const {
  return scaleMode_ == ScaleMode::Twip ? units / static_cast<float>(TwipsPerPixel) : units;
}

void PictureBox::PaintPicture(const Image& source, float dx, float dy, float dw, float dh, float sx,
                              float sy, float sw, float sh, RasterOp /*op: source copy only*/) {
  auto px = [this](float units) { return static_cast<int>(std::lround(toPixels(units))); };
  const int x0 = px(dx), y0 = px(dy), w = px(dw), h = px(dh);
  const int srcX = px(sx), srcY = px(sy), srcW = px(sw), srcH = px(sh);
  if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
  Image& drawing = drawingForUse();
  for (int y = 0; y < h; ++y) {
    const int fromY = srcY + static_cast<int>(static_cast<long long>(y) * srcH / h);
    for (int x = 0; x < w; ++x) {
      const int fromX = srcX + static_cast<int>(static_cast<long long>(x) * srcW / w);
      if (!source.contains(fromX, fromY) || !drawing.contains(x0 + x, y0 + y)) continue;
      drawing.setPixel(x0 + x, y0 + y, source.pixel(fromX, fromY) | 0xFF000000u);
    }
  }
  peer().refresh();
}

void PictureBox::Circle(float x, float y, float radius, Color color) {
  const float cx = toPixels(x), cy = toPixels(y), r = toPixels(radius);
  if (r <= 0) return;
  const std::uint32_t outline = toArgb(color), inside = toArgb(fillColor_);
  const bool filled = fillStyle_ == FillStyle::Solid;
  Image& drawing = drawingForUse();
  const int top = static_cast<int>(std::floor(cy - r)), bottom = static_cast<int>(std::ceil(cy + r));
  const int left = static_cast<int>(std::floor(cx - r)), right = static_cast<int>(std::ceil(cx + r));
  // A pixel belongs to the circle when its centre lies within the radius; the outermost pixel's
  // width of it is the outline.
  for (int py = std::max(top, 0); py <= std::min(bottom, drawing.height - 1); ++py) {
    for (int px = std::max(left, 0); px <= std::min(right, drawing.width - 1); ++px) {
      const float d = std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
      if (d > r) continue;
      if (d > r - 1.0f)
        drawing.setPixel(px, py, outline);
      else if (filled)
        drawing.setPixel(px, py, inside);
    }
  }
  peer().refresh();
}

void PictureBox::Cls() {
  if (drawingEmpty_) return;
  std::fill(drawing_.pixels.begin(), drawing_.pixels.end(), 0u);
  drawingEmpty_ = true;
  peer().refresh();
}

}  // namespace forms
