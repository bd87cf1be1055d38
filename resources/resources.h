// resources.h: the files compiled into the program.
#pragma once

#include <span>

namespace resources {

// The puzzle photograph, a 600 x 450 baseline JPEG, byte for byte as shipped in resources/.
std::span<const unsigned char> PhotoJpeg();

}  // namespace resources
