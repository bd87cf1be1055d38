// native_pictures.h: backend::decodePicture and backend::readFile for the back ends of native
// builds (Qt's, and the headless one): JPEG with libjpeg, PNG with libpng, files with POSIX.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "forms/image.h"
#include "forms/picture_file.h"

namespace forms::native {

// The pixels as the file stores them (libjpeg and libpng turn nothing).
bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image);

// A file's bytes (native_files.cpp).
PictureFault readFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace forms::native
