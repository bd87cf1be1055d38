// backend.cpp: what the fuzz target needs of a back end, and no more: the Linux build's decoders
// (forms/native_pictures.cpp, forms/libjpeg.cpp), as Qt's back end uses them.
#include <cstdio>
#include <cstdlib>

#include "forms/backend.h"
#include "forms/libjpeg.h"
#include "forms/native_pictures.h"

namespace forms::backend {

bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image, bool& upright) {
  upright = false;
  return native::decodePicture(bytes, header, scale, image);
}

bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels) {
  return libjpeg::decode(data, pixels);
}

std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  return DecodingJpeg::whenCollected(data);
}

PictureFault readFile(const std::string&, std::vector<unsigned char>&) {
  return PictureFault::Unreadable;
}

void fatal(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

}  // namespace forms::backend
