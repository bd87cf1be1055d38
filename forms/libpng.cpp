// libpng.cpp: PNG decoding with libpng's simplified interface.
#include "forms/libpng.h"

#include <png.h>

namespace forms::libpng {

bool decode(std::span<const unsigned char> data,
            const std::function<std::uint32_t*(int width, int height)>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
  // B, G, R, A in memory: 0xAARRGGBB as a 32-bit word.
  image.format = PNG_FORMAT_BGRA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  std::uint32_t* out = image.width > 0x7FFF'FFFFu || image.height > 0x7FFF'FFFFu
                           ? nullptr
                           : pixels(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!out) {
    png_image_free(&image);
    return false;
  }
  const bool read = png_image_finish_read(&image, nullptr, out, 0, nullptr) != 0;
  png_image_free(&image);
  return read && (image.warning_or_error & PNG_IMAGE_ERROR) == 0;
}

}  // namespace forms::libpng
