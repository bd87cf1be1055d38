// image.cpp: the pixel buffer shared by every back end.
#include "forms/image.h"

#include <algorithm>

namespace forms {

Image::Image(int w, int h, std::uint32_t fill)
    : width(w), height(h),
      pixels(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), fill) {}

void Image::resize(int w, int h, std::uint32_t fill) {
  if (w == width && h == height) return;
  Image grown(w, h, fill);
  const int cw = std::min(w, width), ch = std::min(h, height);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) grown.setPixel(x, y, pixel(x, y));
  *this = std::move(grown);
}

}  // namespace forms
