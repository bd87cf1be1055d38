// libjpeg.h: JPEG decoding with libjpeg, for the back ends whose platform lends the program no
// decoder of its own before it starts (Qt's needs an application object), and the headless one.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace forms::libjpeg {

// What backend::decodeJpeg does (forms/backend.h), with libjpeg: `pixels` is asked for a buffer
// of width * height pixels once the size is known, and gets 0x..RRGGBB row by row. False for data
// that is not a JPEG libjpeg decodes, or a size `pixels` refused (null).
bool decode(std::span<const unsigned char> data,
            const std::function<std::uint32_t*(int width, int height)>& pixels);

// A picture from outside the program: decoded at the smallest of libjpeg's scales (M/8) that keeps
// at least `scale` of its size, into 0xAARRGGBB pixels (alpha 0xFF), also from greyscale, CMYK and
// YCCK. False for data libjpeg finds broken or cut short (its warnings of corrupt data count), a
// picture needing more memory or more scans than a photograph does, or a size `pixels` refused.
bool decodeScaled(std::span<const unsigned char> data, double scale,
                  const std::function<std::uint32_t*(int width, int height)>& pixels);

}  // namespace forms::libjpeg
