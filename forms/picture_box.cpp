// picture_box.cpp: the picture area's state, its drawing operations, and what it shows on a
// screen of any scale.
#include "forms/picture_box.h"

#include <algorithm>
#include <cmath>

#include "forms/backend.h"
#include "forms/device.h"

namespace forms {

namespace {

// One row of `count` pixels, made opaque.
void copyOpaque(const std::uint32_t* from, std::uint32_t* to, int count) {
  for (int x = 0; x < count; ++x) to[x] = from[x] | 0xFF000000u;
}

// One to one, the rows [top, bottom) and columns [left, right) of the rectangle at (x0, y0) of
// the target area from (srcX, srcY) of `source`, row by row: how a picture already at the
// screen's scale is shown, kept out of the general copy's arithmetic for each pixel.
template <class Target>
void copyRows(const Target& into, const Image& source, int x0, int y0, int top, int bottom,
              int left, int right, int srcX, int srcY) {
  // Within both pictures, as the general copy's tests for each pixel would have it.
  top = std::max({top, -srcY, -(into.top + y0)});
  bottom = std::min({bottom, source.height - srcY, into.image.height - (into.top + y0)});
  left = std::max({left, -srcX, -(into.left + x0)});
  right = std::min({right, source.width - srcX, into.image.width - (into.left + x0)});
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from =
        &source.pixels[static_cast<std::size_t>(srcY + y) * static_cast<std::size_t>(source.width) +
                       static_cast<std::size_t>(srcX + left)];
    std::uint32_t* to = &into.image.pixels[static_cast<std::size_t>(into.top + y0 + y) *
                                               static_cast<std::size_t>(into.image.width) +
                                           static_cast<std::size_t>(into.left + x0 + left)];
    copyOpaque(from, to, right - left);
  }
}

// Copies (srcX, srcY, srcW, srcH) of `source` into (x0, y0, w, h) of the target area, stretching
// by nearest pixel; what falls outside the source or the area is left alone.
template <class Target>
void copyRect(const Target& into, const Image& source, int x0, int y0, int w, int h, int srcX,
              int srcY, int srcW, int srcH) {
  if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
  const int top = std::max(0, -y0), bottom = std::min(h, into.height - y0);
  const int left = std::max(0, -x0), right = std::min(w, into.width - x0);
  if (w == srcW && h == srcH) {
    copyRows(into, source, x0, y0, top, bottom, left, right, srcX, srcY);
    return;
  }
  for (int y = top; y < bottom; ++y) {
    const int fromY = srcY + static_cast<int>(static_cast<long long>(y) * srcH / h);
    for (int x = left; x < right; ++x) {
      const int fromX = srcX + static_cast<int>(static_cast<long long>(x) * srcW / w);
      const int toX = into.left + x0 + x, toY = into.top + y0 + y;
      if (!source.contains(fromX, fromY) || !into.image.contains(toX, toY)) continue;
      into.image.setPixel(toX, toY, source.pixel(fromX, fromY) | 0xFF000000u);
    }
  }
}

// A pixel belongs to the circle when its centre lies within the radius; the outermost
// `thickness` of it is the outline. Drawn within the target area only.
template <class Target>
void drawCircle(const Target& into, float cx, float cy, float r, float thickness,
                std::uint32_t outline, std::uint32_t inside, bool filled) {
  if (r <= 0) return;
  const int top = static_cast<int>(std::floor(cy - r)),
            bottom = static_cast<int>(std::ceil(cy + r));
  const int left = static_cast<int>(std::floor(cx - r)),
            right = static_cast<int>(std::ceil(cx + r));
  for (int py = std::max(top, 0); py <= std::min(bottom, into.height - 1); ++py) {
    for (int px = std::max(left, 0); px <= std::min(right, into.width - 1); ++px) {
      const float d =
          std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
      if (d > r || !into.image.contains(into.left + px, into.top + py)) continue;
      if (d > r - thickness)
        into.image.setPixel(into.left + px, into.top + py, outline);
      else if (filled)
        into.image.setPixel(into.left + px, into.top + py, inside);
    }
  }
}

// Pictures resampled for a screen scale, kept while their sources live: every tile shows the
// same photograph, which is resampled once. A few entries only, as a screen has one scale at a
// time; the oldest goes first.
std::shared_ptr<const Image> resampled(const std::shared_ptr<const Image>& source, int width,
                                       int height, const Resampler& resample) {
  struct Entry {
    std::weak_ptr<const Image> source;
    const Image* key;
    int width, height;
    std::shared_ptr<const Image> result;
  };
  static std::vector<Entry> kept;
  std::erase_if(kept, [](const Entry& e) { return e.source.expired(); });
  for (const Entry& e : kept)
    if (e.key == source.get() && e.width == width && e.height == height) return e.result;
  auto result = std::make_shared<const Image>(resample ? resample(*source, width, height)
                                                       : Resample(*source, width, height));
  if (kept.size() >= 4) kept.erase(kept.begin());
  kept.push_back({source, source.get(), width, height, result});
  return result;
}

}  // namespace

PictureBox::PictureBox(Form& parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {
  attach(backend::createPictureBoxPeer(*this));
}

void PictureBox::SetWidth(int width) {
  Control::SetWidth(width);
  shrinkClips();
}

void PictureBox::SetHeight(int height) {
  Control::SetHeight(height);
  shrinkClips();
}

void PictureBox::SetPicture(std::shared_ptr<const Image> picture) {
  picture_ = std::move(picture);
  peer().refresh();
}

void PictureBox::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  shrinkClips();
  peer().refresh();
}

void PictureBox::SetBackColor(Color color) {
  backColor_ = color;
  peer().refresh();
}

int PictureBox::drawingWidth() const { return std::max(Width() - 2 * borderWidth(), 0); }
int PictureBox::drawingHeight() const { return std::max(Height() - 2 * borderWidth(), 0); }

PictureBox::Stroke PictureBox::clipped(Stroke stroke) const {
  stroke.clipWidth = drawingWidth();
  stroke.clipHeight = drawingHeight();
  return stroke;
}

void PictureBox::shrinkClips() {
  for (Stroke& stroke : strokes_) {
    stroke.clipWidth = std::min(stroke.clipWidth, drawingWidth());
    stroke.clipHeight = std::min(stroke.clipHeight, drawingHeight());
  }
}

float PictureBox::toPixels(float units) const {
  return scaleMode_ == ScaleMode::Twip ? units / static_cast<float>(TwipsPerPixel) : units;
}

void PictureBox::draw(const Target& into, const Stroke& s, double scale,
                      const Resampler& resample) {
  if (!s.source) {
    const auto k = static_cast<float>(scale);
    drawCircle(into, s.cx * k, s.cy * k, s.radius * k, std::max(1.0f, std::round(k)), s.outline,
               s.inside, s.filled);
    return;
  }
  if (scale == 1) {
    copyRect(into, *s.source, s.dx, s.dy, s.dw, s.dh, s.sx, s.sy, s.sw, s.sh);
    return;
  }
  // The source resampled so that the painted rectangle comes out at the screen's scale, then
  // copied one to one: the photograph is resampled once, not tile by tile.
  if (s.sw <= 0 || s.sh <= 0) return;
  const double fx = s.dw * scale / s.sw, fy = s.dh * scale / s.sh;
  const DeviceRect to = toDevice(s.dx, s.dy, s.dw, s.dh, scale);
  const auto source =
      resampled(s.source, toDevice(s.source->width, fx), toDevice(s.source->height, fy), resample);
  copyRect(into, *source, to.left, to.top, to.width(), to.height(), toDevice(s.sx, fx),
           toDevice(s.sy, fy), to.width(), to.height());
}

void PictureBox::PaintPicture(std::shared_ptr<const Image> source, float dx, float dy, float dw,
                              float dh, float sx, float sy, float sw, float sh) {
  auto px = [this](float units) { return static_cast<int>(std::lround(toPixels(units))); };
  Stroke stroke{std::move(source), px(dx), px(dy), px(dw), px(dh), px(sx), px(sy), px(sw), px(sh)};
  if (!stroke.source || stroke.dw <= 0 || stroke.dh <= 0 || stroke.sw <= 0 || stroke.sh <= 0)
    return;
  strokes_.push_back(clipped(std::move(stroke)));
  peer().refresh();
}

void PictureBox::Circle(float x, float y, float radius, Color color) {
  Stroke stroke;
  stroke.cx = toPixels(x);
  stroke.cy = toPixels(y);
  stroke.radius = toPixels(radius);
  if (stroke.radius <= 0) return;
  stroke.outline = toArgb(color);
  stroke.inside = toArgb(fillColor_);
  stroke.filled = fillStyle_ == FillStyle::Solid;
  strokes_.push_back(clipped(stroke));
  peer().refresh();
}

void PictureBox::Cls() {
  if (strokes_.empty()) return;
  strokes_.clear();
  peer().refresh();
}

Image PictureBox::compose(int width, int height, double scale, const Resampler& resample) const {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Image shown(width, height, toArgb(backColor_));
  const int border = borderWidth() == 0 ? 0 : std::max(1, toDevice(borderWidth(), scale));
  const int innerWidth = width - 2 * border, innerHeight = height - 2 * border;
  // The picture inside the frame, from its corner, row by row. Repainting the celebration
  // composes the reference picture fifty times a second.
  if (picture_) {
    const auto image = scale == 1 ? picture_
                                  : resampled(picture_, toDevice(picture_->width, scale),
                                              toDevice(picture_->height, scale), resample);
    const int w = std::min(image->width, innerWidth), h = std::min(image->height, innerHeight);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* from = image->pixels.data() + static_cast<std::size_t>(y) *
                                                             static_cast<std::size_t>(image->width);
      std::uint32_t* to = shown.pixels.data() +
                          static_cast<std::size_t>(y + border) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(border);
      copyOpaque(from, to, w);
    }
  }
  // The drawing over it, stroke by stroke, each within the part of the area it can show.
  const Target inside{shown, border, border, std::max(innerWidth, 0), std::max(innerHeight, 0)};
  for (const Stroke& stroke : strokes_) {
    Target to = inside;
    if (stroke.clipWidth < drawingWidth())
      to.width = std::min(to.width, toDevice(stroke.clipWidth, scale));
    if (stroke.clipHeight < drawingHeight())
      to.height = std::min(to.height, toDevice(stroke.clipHeight, scale));
    draw(to, stroke, scale, resample);
  }
  if (border > 0 && width > 0 && height > 0) {
    const std::uint32_t frame = toArgb(FrameColor);
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row =
          shown.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      if (y < border || y >= height - border) {
        std::fill(row, row + width, frame);
      } else {
        std::fill(row, row + std::min(border, width), frame);
        std::fill(row + std::max(width - border, 0), row + width, frame);
      }
    }
  }
  return shown;
}

}  // namespace forms
