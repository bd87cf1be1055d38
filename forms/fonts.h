// fonts.h: fonts the program brings along for its own texts.
#pragma once

#include <span>

namespace forms {

// Adds an OpenType font that the program's texts are drawn with wherever the desktop's own
// font lacks a character (a machine without Japanese fonts, say). The desktop's font keeps the
// first say, so a desktop whose font has the characters keeps its look. Call it once the
// application exists, before the forms are shown; `openType` must outlive the program. A back
// end whose platform always has the characters may ignore it.
void AddFallbackFont(std::span<const unsigned char> openType);

}  // namespace forms
