// resources.h: the files compiled into the program.
#pragma once

#include <span>

namespace resources {

// The puzzle photograph, a 600 x 450 baseline JPEG, byte for byte as shipped in resources/.
std::span<const unsigned char> PhotoJpeg();

// The program's generic window icon, PNG, 16 x 16 and 32 x 32.
std::span<const unsigned char> WindowIcon16Png();
std::span<const unsigned char> WindowIcon32Png();

// The program's own Japanese font (OpenType), holding the characters of its texts; empty where
// the platform always has them (Windows).
std::span<const unsigned char> TextFont();

}  // namespace resources
