// picture_file.cpp: a picture from outside the program, from its bytes to the size the program
// asks for. Every read of the bytes here is bounded by their length.
#include "forms/picture_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/backend.h"

namespace forms {

namespace {

bool startsWith(std::span<const unsigned char> bytes, std::string_view with, std::size_t at = 0) {
  if (bytes.size() < at + with.size()) return false;
  return std::equal(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

std::uint32_t bigEndian(std::span<const unsigned char> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Kinds of picture this program does not read, told apart from what is no picture at all.
bool isOtherPicture(std::span<const unsigned char> bytes) {
  return startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a") || startsWith(bytes, "BM") ||
         (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) ||
         startsWith(bytes, "II*\0") || startsWith(bytes, std::string_view("MM\0*", 4)) ||
         startsWith(bytes, "ftyp", 4) ||                        // HEIF, AVIF
         startsWith(bytes, std::string_view("\0\0\1\0", 4)) ||  // an icon
         startsWith(bytes, "\xff\x0a") ||                       // JPEG XL
         startsWith(bytes, std::string_view("\0\0\0\x0cJXL ", 8));
}

PictureFault limit(const PictureHeader& header, std::int64_t most) {
  if (header.width <= 0 || header.height <= 0) return PictureFault::Corrupt;
  const std::int64_t pixels = std::int64_t{header.width} * header.height;
  return pixels > most ? PictureFault::TooLarge : PictureFault::None;
}

PictureFault readPng(std::span<const unsigned char> bytes, PictureHeader& header) {
  // The signature, then the first chunk: IHDR, 13 bytes, width and height first.
  if (bytes.size() < 8 + 8 + 13 || !startsWith(bytes, "IHDR", 12)) return PictureFault::Corrupt;
  if (bigEndian(bytes, 8, 4) != 13) return PictureFault::Corrupt;
  const std::uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return PictureFault::Corrupt;
  header.format = PictureFormat::Png;
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
  header.orientation = 1;
  return limit(header, LargestPngPixels);
}

bool isStartOfFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureFault readJpeg(std::span<const unsigned char> bytes, PictureHeader& header) {
  // Segments from the start of image on: a marker (0xFF and a code, after any 0xFF fill), and
  // but for a few, a length that counts itself. The frame's size is in its start-of-frame.
  std::size_t at = 2;
  while (true) {
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at >= bytes.size()) return PictureFault::Corrupt;
    const unsigned marker = bytes[at++];
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (marker == 0xD9 || marker == 0xDA) return PictureFault::Corrupt;  // no frame before the data
    if (at + 2 > bytes.size()) return PictureFault::Corrupt;
    const std::size_t length = bigEndian(bytes, at, 2);
    if (length < 2 || at + length > bytes.size()) return PictureFault::Corrupt;
    if (isStartOfFrame(marker)) {
      if (length < 8) return PictureFault::Corrupt;
      header.format = PictureFormat::Jpeg;
      header.height = static_cast<int>(bigEndian(bytes, at + 3, 2));
      header.width = static_cast<int>(bigEndian(bytes, at + 5, 2));
      header.orientation = JpegOrientation(bytes);
      return limit(header, LargestPicturePixels);
    }
    at += length;
  }
}

// The orientation in an EXIF block (a TIFF structure): IFD0's tag 0x0112, a SHORT.
int exifOrientation(std::span<const unsigned char> tiff) {
  if (tiff.size() < 8) return 1;
  const bool little = startsWith(tiff, "II");
  if (!little && !startsWith(tiff, "MM")) return 1;
  auto read = [&](std::size_t at, int count) -> std::uint32_t {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      const std::size_t byte = at + static_cast<std::size_t>(little ? count - 1 - i : i);
      value = value << 8 | tiff[byte];
    }
    return value;
  };
  if (read(2, 2) != 42) return 1;
  const std::size_t ifd = read(4, 4);
  if (ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
  const std::size_t entries = read(ifd, 2);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    if (entry > tiff.size() || tiff.size() - entry < 12) return 1;
    if (read(entry, 2) != 0x0112) continue;
    if (read(entry + 2, 2) != 3 || read(entry + 4, 4) != 1) return 1;  // one SHORT
    const std::uint32_t value = read(entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int JpegOrientation(std::span<const unsigned char> bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const unsigned marker = bytes[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;  // the image's data: no APP1 after it
    if (marker == 0xD8 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += marker == 0xFF ? 1 : 2;
      continue;
    }
    const std::size_t length = bigEndian(bytes, at + 2, 2);
    if (length < 2 || bytes.size() - (at + 2) < length) break;
    const auto segment = bytes.subspan(at + 4, length - 2);
    if (marker == 0xE1 && startsWith(segment, std::string_view("Exif\0\0", 6)))
      return exifOrientation(segment.subspan(6));
    at += 2 + length;
  }
  return 1;
}

PictureFault ReadPictureHeader(std::span<const unsigned char> bytes, PictureHeader& header) {
  if (bytes.empty()) return PictureFault::Empty;
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return readPng(bytes, header);
  if (startsWith(bytes, "\xff\xd8\xff")) return readJpeg(bytes, header);
  return isOtherPicture(bytes) ? PictureFault::Unsupported : PictureFault::NotAPicture;
}

Image Upright(const Image& image, int orientation) {
  if (orientation < 2 || orientation > 8) return image;
  const int w = image.width, h = image.height;
  const bool turned = orientation >= 5;  // a quarter turn either way, or a diagonal mirror
  Image result(turned ? h : w, turned ? w : h);
  for (int y = 0; y < result.height; ++y) {
    for (int x = 0; x < result.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;                  // mirrored left to right
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;  // upside down
        case 4: sy = h - 1 - y; break;                  // mirrored top to bottom
        case 5: sx = y, sy = x; break;                  // mirrored across the diagonal
        case 6: sx = y, sy = h - 1 - x; break;          // stored a quarter turn left
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;  // mirrored across the other diagonal
        case 8: sx = w - 1 - y, sy = x; break;          // stored a quarter turn right
      }
      result.setPixel(x, y, image.pixel(sx, sy));
    }
  }
  return result;
}

Image CroppedAndScaled(Image image, int width, int height) {
  // The largest rectangle of the wanted shape in the middle of the picture.
  int cropWidth = image.width, cropHeight = image.height;
  if (std::int64_t{image.width} * height > std::int64_t{image.height} * width)
    cropWidth = std::max(1, static_cast<int>(std::lround(double(image.height) * width / height)));
  else
    cropHeight = std::max(1, static_cast<int>(std::lround(double(image.width) * height / width)));
  if (cropWidth != image.width || cropHeight != image.height) {
    // Each kept row moves to its place at the front: never past a row still to be moved, since
    // rows only get shorter.
    const auto row = static_cast<std::size_t>(cropWidth);
    const std::size_t left = static_cast<std::size_t>(image.width - cropWidth) / 2;
    const std::size_t top = static_cast<std::size_t>(image.height - cropHeight) / 2;
    const auto stride = static_cast<std::size_t>(image.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(cropHeight); ++y)
      std::memmove(image.pixels.data() + y * row, image.pixels.data() + (top + y) * stride + left,
                   row * sizeof(std::uint32_t));
    image.pixels.resize(row * static_cast<std::size_t>(cropHeight));
    image.width = cropWidth;
    image.height = cropHeight;
  }
  if (image.width == width && image.height == height) return image;
  return Resample(image, width, height);
}

Picture PictureFromBytes(std::span<const unsigned char> bytes, int width, int height) {
  PictureHeader header;
  if (const PictureFault fault = ReadPictureHeader(bytes, header); fault != PictureFault::None)
    return {nullptr, fault};
  // The picture as it will stand, and the part of it that is kept: the decoder need give no more
  // than the pixels that part is made of.
  const bool turned = header.orientation >= 5;
  const double uprightWidth = turned ? header.height : header.width;
  const double uprightHeight = turned ? header.width : header.height;
  const double kept = std::min(uprightWidth / width, uprightHeight / height);
  const double scale = std::min(1.0, 1.0 / kept);
  Image decoded;
  bool upright = false;
  if (!backend::decodePicture(bytes, header, scale, decoded, upright) || decoded.width <= 0 ||
      decoded.height <= 0)
    return {nullptr, PictureFault::Corrupt};
  // Transparent parts on white, as a page of paper would show them.
  for (auto& p : decoded.pixels) {
    const std::uint32_t alpha = p >> 24;
    if (alpha == 0xFF) continue;
    auto over = [alpha](std::uint32_t c) {
      return (c * alpha + 0xFF * (0xFF - alpha) + 127) / 0xFF;
    };
    p = 0xFF000000u | over(p >> 16 & 0xFF) << 16 | over(p >> 8 & 0xFF) << 8 | over(p & 0xFF);
  }
  if (!upright && header.orientation >= 2) decoded = Upright(decoded, header.orientation);
  auto image = std::make_shared<Image>(CroppedAndScaled(std::move(decoded), width, height));
  return {std::move(image), PictureFault::None};
}

// ---- files

FileIn FileIn::AtPath(std::string path) {
  FileIn file;
  const std::size_t slash = path.find_last_of("/\\");
  file.name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file.name_.empty()) file.name_ = path;
  file.path_ = std::move(path);
  return file;
}

FileIn FileIn::WithBytes(std::string name, std::vector<unsigned char> bytes) {
  FileIn file;
  file.name_ = std::move(name);
  file.bytes_ = std::move(bytes);
  return file;
}

FileIn FileIn::Refused(std::string name, PictureFault why) {
  FileIn file;
  file.name_ = std::move(name);
  file.refused_ = why;
  return file;
}

PictureFault FileIn::Read(std::vector<unsigned char>& bytes) const {
  bytes.clear();
  if (refused_ != PictureFault::None) return refused_;
  if (path_.empty()) {
    if (bytes_.size() > LargestPictureFile) return PictureFault::TooLarge;
    bytes = bytes_;
    return bytes.empty() ? PictureFault::Empty : PictureFault::None;
  }
  const PictureFault fault = backend::readFile(path_, bytes);
  if (fault != PictureFault::None) {
    bytes.clear();
    return fault;
  }
  return bytes.empty() ? PictureFault::Empty : PictureFault::None;
}

}  // namespace forms
