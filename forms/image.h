// image.h: a plain 32-bit pixel buffer, the one picture format the forms layer draws with, and
// the decoding of the program's JPEG pictures into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace forms {

// Colours as the program writes them: 0x00BBGGRR.
using Color = std::uint32_t;

// The face colour of a Windows desktop's dialogs and buttons: the background of forms and
// picture areas unless the program sets another.
inline constexpr Color SystemFaceColor = 0xF0F0F0;

// Pixels are 0xAARRGGBB in native byte order, row by row, no padding. Alpha is either 0
// (nothing drawn there) or 255: the forms layer only ever copies opaque pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Image() = default;
  Image(int w, int h, std::uint32_t fill = 0);

  // 0 <= x < width, 0 <= y < height
  std::uint32_t pixel(int x, int y) const { return pixels[index(x, y)]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels[index(x, y)] = argb; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

// Scales `source` to `width` x `height` pixels with a good filter: a screen of another scale
// shows the program's pictures resampled so. Resample is the forms layer's own (below); a test
// may give another, to see what is resampled when.
using Resampler = std::function<Image(const Image& source, int width, int height)>;

// `source` scaled to `width` x `height` (at least 1 x 1) with a bicubic filter (Catmull-Rom),
// widened when shrinking so that every source pixel counts: sharp when enlarging, no moiré when
// reducing. The same pixels on every platform. The result is opaque. `betweenRows`, if given, is
// called between one row made and the next, across both passes (a back end may let its event
// loop run there: the work is long for a large picture); it changes nothing made.
Image Resample(const Image& source, int width, int height,
               const std::function<void()>& betweenRows = {});

// Decodes a JPEG held in memory into opaque pixels, at most 16384 x 16384. A picture that cannot
// be decoded is a fault of the build, not of the user: the program stops with a message.
std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data);

// A JPEG decoding started before the program needs the picture, and collected once with get().
// Empty data stands for the program's photograph where the platform keeps it apart from the
// program (a page's file, fetched and decoded as the page loads):
// the back end decodes on a helper thread of its platform's kind meanwhile (a C++ thread on Qt,
// a thread of Windows' own on Windows, where the C++ runtime's thread library would weigh on
// the .exe), or when the picture is collected if it cannot start one.
class DecodingJpeg {
 public:
  explicit DecodingJpeg(std::span<const unsigned char> data);
  DecodingJpeg(DecodingJpeg&&) noexcept;
  DecodingJpeg& operator=(DecodingJpeg&&) noexcept;
  ~DecodingJpeg();
  std::shared_ptr<const Image> get();  // once

  // What a back end does with it.
  struct Work {
    virtual ~Work() = default;
    virtual std::shared_ptr<const Image> get() = 0;
  };
  // Work that decodes `data` with DecodeJpeg once the picture is collected: for a back end that
  // starts no thread of its own for it (its platform's decoder may be at work meanwhile).
  static std::unique_ptr<Work> whenCollected(std::span<const unsigned char> data);

 private:
  std::unique_ptr<Work> work_;
};

// 0x00BBGGRR -> opaque 0xFFRRGGBB.
constexpr std::uint32_t toArgb(Color c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace forms
