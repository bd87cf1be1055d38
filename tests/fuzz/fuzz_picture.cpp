// fuzz_picture.cpp: libFuzzer's target for pictures from outside the program: any bytes, through
// the code that recognises, bounds, decodes (the Linux build's libjpeg and libpng), turns, cuts
// and scales them, to the 600 x 450 picture the game plays with. Every input must give that
// picture, opaque, or a fault; anything else, or a sanitizer's report, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "forms/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const forms::Picture picture = forms::PictureFromBytes({data, size}, 600, 450);
  if ((picture.image == nullptr) == (picture.fault == forms::PictureFault::None)) std::abort();
  if (picture.image) {
    if (picture.image->width != 600 || picture.image->height != 450) std::abort();
    for (std::uint32_t p : picture.image->pixels)
      if (p >> 24 != 0xFF) std::abort();
  }
  return 0;
}
