// resources.h: the files compiled into the program.
#pragma once

#include <span>
#include <vector>

namespace resources {

// The puzzle photograph, a 600 x 450 baseline JPEG, byte for byte as shipped in resources/; empty
// where the program's page brings it as a file of its own (the web), which forms::DecodingJpeg
// then decodes.
std::span<const unsigned char> PhotoJpeg();

// The program's icon (icons/puzzle.svg), as PNGs of the sizes a window shows it at.
std::vector<std::span<const unsigned char>> WindowIcons();

// The program's own Japanese font (OpenType), holding the characters of its texts; empty where
// the platform always has them (Windows) or brings them another way (the web page's style sheet).
std::span<const unsigned char> TextFont();

}  // namespace resources
