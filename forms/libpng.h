// libpng.h: PNG decoding with libpng, for the back ends of native builds (Qt's, and the headless
// one), as libjpeg.h for JPEG.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace forms::libpng {

// Decodes the PNG in `data` into 0xAARRGGBB pixels, alpha as stored (not premultiplied), eight
// bits a channel from any depth and colour type (16-bit channels taken as sRGB, as a photograph's
// are): `pixels` is asked for width * height of them once the size is known, and may refuse
// (null). False for data libpng finds broken or cut short.
bool decode(std::span<const unsigned char> data,
            const std::function<std::uint32_t*(int width, int height)>& pixels);

}  // namespace forms::libpng
