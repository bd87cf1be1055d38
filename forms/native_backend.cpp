// native_backend.cpp: what the back ends of native Linux builds (Qt's, and the headless one)
// supply alike for pictures and files: libjpeg and libpng, POSIX files, and no file given at
// start but on the command line.
#include "forms/backend.h"
#include "forms/libjpeg.h"
#include "forms/native_pictures.h"

namespace forms::backend {

// libjpeg directly, not Qt's image plugins: it needs no application object, so the program can
// decode its photograph while Qt starts up.
bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels) {
  return libjpeg::decode(data, pixels);
}

// A picture from outside, with the same decoders; the pixels as the file stores them.
bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image, bool& upright) {
  upright = false;
  return native::decodePicture(bytes, header, scale, image);
}

PictureFault readFile(const std::string& path, std::vector<unsigned char>& bytes) {
  return native::readFile(path, bytes);
}

std::optional<FileIn> fileGivenAtStart() { return std::nullopt; }  // the command line's only

}  // namespace forms::backend
