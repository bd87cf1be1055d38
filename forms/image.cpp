// image.cpp: the pixel buffer shared by every back end, and the rules of decoding into it: the
// size limit, opaque pixels, a fault of the build stopping the program.
#include "forms/image.h"

#include <algorithm>

#include "forms/backend.h"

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

std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data) {
  constexpr int Largest = 16384;  // either way: anything larger is not the program's picture
  auto image = std::make_shared<Image>();
  const bool decoded = backend::decodeJpeg(data, [&image](int width, int height) -> std::uint32_t* {
    if (width <= 0 || height <= 0 || width > Largest || height > Largest) return nullptr;
    *image = Image(width, height);
    return image->pixels.data();
  });
  if (!decoded) backend::fatal("A picture stored in the program could not be decoded.");
  for (auto& p : image->pixels) p |= 0xFF000000u;  // the decoders leave alpha as it comes
  return image;
}

DecodingJpeg::DecodingJpeg(std::span<const unsigned char> data)
    : work_(backend::startDecodingJpeg(data)) {}
DecodingJpeg::DecodingJpeg(DecodingJpeg&&) noexcept = default;
DecodingJpeg& DecodingJpeg::operator=(DecodingJpeg&&) noexcept = default;
DecodingJpeg::~DecodingJpeg() = default;

std::shared_ptr<const Image> DecodingJpeg::get() { return work_->get(); }

}  // namespace forms
