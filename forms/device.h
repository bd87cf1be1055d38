// device.h: the design's pixels on a screen of another scale (device pixels to the design's
// pixel), rounded the one way every back end and the picture areas share.
#pragma once

#include <cmath>

namespace forms {

// A position or length of the design, in device pixels: the nearest, halves away from zero.
inline int toDevice(double v, double scale) { return static_cast<int>(std::lround(v * scale)); }

// A rectangle of the design in device pixels. Each edge is mapped and rounded on its own, so
// that rectangles that meet in the design meet on the screen, with no gap and no overlap; their
// sizes may differ by a pixel.
struct DeviceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

inline DeviceRect toDevice(double x, double y, double width, double height, double scale) {
  return {toDevice(x, scale), toDevice(y, scale), toDevice(x + width, scale),
          toDevice(y + height, scale)};
}

}  // namespace forms
