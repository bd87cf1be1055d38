// native_pictures.cpp: a picture from outside, decoded with libjpeg or libpng.
#include "forms/native_pictures.h"

#include <cstdint>

#include "forms/libjpeg.h"
#include "forms/libpng.h"

namespace forms::native {

bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image) {
  // The buffer, once the decoder knows the size: never more pixels than the header promised, so
  // that a file whose frames disagree with its header cannot take more memory than was allowed.
  const std::int64_t allowed = std::int64_t{header.width} * header.height;
  auto pixels = [&image, allowed](int width, int height) -> std::uint32_t* {
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > allowed) return nullptr;
    image = Image(width, height);
    return image.pixels.data();
  };
  return header.format == PictureFormat::Png ? libpng::decode(bytes, pixels)
                                             : libjpeg::decodeScaled(bytes, scale, pixels);
}

}  // namespace forms::native
