// picture_file.h: a picture from outside the program (a file the player opens, drops or names on
// the command line). Its bytes are anyone's: they are read within a stated size, recognised by
// what they hold (not by the file's name), checked against a stated number of pixels before
// anything is decoded, decoded at a reduced size where the format allows it, turned upright as
// the camera said, cut to the shape asked for around its centre and scaled to the size asked for.
// Whatever the bytes, the answer is a picture or the reason there is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/image.h"

namespace forms {

// Why a file gives no picture.
enum class PictureFault {
  None,
  Unreadable,   // it could not be read (gone, no permission, an error of the disk)
  Folder,       // a folder, not a file
  Empty,        // no bytes at all
  TooLarge,     // more bytes than LargestPictureFile, or more pixels than LargestPicturePixels
  NotAPicture,  // neither a JPEG nor a PNG, nor any other picture this program knows
  Unsupported,  // a picture of a kind this program does not read (GIF, WebP, BMP, ...)
  Corrupt,      // a JPEG or PNG that breaks off or is damaged
};

// The bounds: a file of more bytes is not read, and a picture whose header claims more pixels is
// not decoded (a PNG's decoded pixels are held whole, four bytes each; a JPEG is decoded at a
// reduced size). Both are far above what a camera or a phone makes.
constexpr std::size_t LargestPictureFile = std::size_t{64} << 20;  // 64 MiB
constexpr std::int64_t LargestPicturePixels = 100'000'000;         // 100 megapixels
constexpr std::int64_t LargestPngPixels = 40'000'000;              // 160 MB decoded

enum class PictureFormat { Jpeg, Png };

// What a file's first bytes say of it: its kind, its size as stored, and for a JPEG the EXIF
// orientation its camera wrote (1 upright, as stored; 2 to 8 the other seven turns and mirrors).
struct PictureHeader {
  PictureFormat format = PictureFormat::Jpeg;
  int width = 0;
  int height = 0;
  int orientation = 1;
};

// Reads the header of the picture in `bytes`: PictureFault::None and `header` filled, or why the
// bytes are no picture of this program's (Empty, NotAPicture, Unsupported, TooLarge, Corrupt).
PictureFault ReadPictureHeader(std::span<const unsigned char> bytes, PictureHeader& header);

// The EXIF orientation in a JPEG's APP1 segment, 1 where there is none or it makes no sense.
int JpegOrientation(std::span<const unsigned char> bytes);

// `image` as its camera meant it to stand: EXIF orientation 1 to 8.
Image Upright(const Image& image, int orientation);

// The middle of `image` with the shape of `width` x `height`, scaled to exactly that size. The
// image is cut where it lies (a picture given by value costs no copy of its pixels).
Image CroppedAndScaled(Image image, int width, int height);

struct Picture {
  std::shared_ptr<const Image> image;  // opaque; null with a fault
  PictureFault fault = PictureFault::None;
};

// The picture in `bytes`, upright, cut to the shape of `width` x `height` around its centre and
// scaled to that size (a smooth reduction however large the picture). The back end decodes it
// (backend::decodePicture), at the smallest size it can that still holds the result's pixels.
Picture PictureFromBytes(std::span<const unsigned char> bytes, int width, int height);

// A file the player gave the program: by its path (the desktop), or with its bytes already in
// hand (a page, to which a browser hands the file itself).
class FileIn {
 public:
  static FileIn AtPath(std::string path);
  static FileIn WithBytes(std::string name, std::vector<unsigned char> bytes);
  // A file the platform could not hand over (too large to take, unreadable): Read says why.
  static FileIn Refused(std::string name, PictureFault why);

  // The file's name as the player knows it: what follows the path's last slash or backslash.
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }

  // Its bytes, at most LargestPictureFile of them (read by the back end, backend::readFile):
  // PictureFault::None, or Unreadable, Folder, Empty or TooLarge.
  PictureFault Read(std::vector<unsigned char>& bytes) const;

 private:
  std::string name_;
  std::string path_;  // empty for a file in hand
  std::vector<unsigned char> bytes_;
  PictureFault refused_ = PictureFault::None;
};

}  // namespace forms
