// image.cpp: the pixel buffer shared by every back end, and the rules of decoding into it: the
// size limit, opaque pixels, a fault of the build stopping the program.
#include "forms/image.h"

#include <algorithm>
#include <cmath>

#include "forms/backend.h"

namespace forms {

Image::Image(int w, int h, std::uint32_t fill)
    : width(w),
      height(h),
      pixels(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)),
             fill) {}

namespace {

// Weights in 14-bit fixed point: a pixel's value is its taps' weighted sum.
constexpr int WeightBits = 14;

// The Catmull-Rom cubic: 1 at 0, 0 at every other whole number, a little below 0 between 1 and 2.
double cubic(double x) {
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// For each of `to` pixels along one axis, the first of the `from` source pixels it takes and
// their weights, which add up to one.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::int32_t> weights;  // count[i] weights for pixel i, one after another
};

Taps tapsFor(int from, int to) {
  Taps taps;
  const double step = static_cast<double>(from) / to;
  const double widen = std::max(step, 1.0);  // shrinking: the filter covers every source pixel
  const double reach = 2 * widen;
  std::vector<double> w;
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * step;
    const int first = std::max(0, static_cast<int>(std::floor(centre - reach)));
    const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + reach)));
    w.clear();
    double sum = 0;
    for (int j = first; j <= last; ++j) sum += w.emplace_back(cubic((j + 0.5 - centre) / widen));
    // In fixed point; their rounding moves a value by less than a tenth of a step.
    for (double v : w)
      taps.weights.push_back(static_cast<std::int32_t>(std::lround(v / sum * (1 << WeightBits))));
    taps.first.push_back(first);
    taps.count.push_back(static_cast<int>(w.size()));
  }
  return taps;
}

std::uint32_t channel(std::int32_t v) {
  return static_cast<std::uint32_t>(
      std::clamp((v + (1 << (WeightBits - 1))) >> WeightBits, 0, 255));
}

// Across: each row of `to` (the taps' width) from the same row of `from`.
void across(const Image& from, Image& to, const Taps& taps,
            const std::function<void()>& betweenRows) {
  for (int y = 0; y < from.height; ++y) {
    if (y > 0 && betweenRows) betweenRows();
    const std::uint32_t* in =
        from.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width);
    std::uint32_t* out =
        to.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width);
    const std::int32_t* weight = taps.weights.data();
    for (int x = 0; x < to.width; ++x) {
      std::int32_t r = 0, g = 0, b = 0;
      const std::uint32_t* p = in + taps.first[static_cast<std::size_t>(x)];
      for (int k = taps.count[static_cast<std::size_t>(x)]; k > 0; --k, ++weight, ++p) {
        r += *weight * static_cast<std::int32_t>((*p >> 16) & 0xFFu);
        g += *weight * static_cast<std::int32_t>((*p >> 8) & 0xFFu);
        b += *weight * static_cast<std::int32_t>(*p & 0xFFu);
      }
      out[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
}

// Down: each row of `to` (the taps' height) from rows of `from` as wide, row by row, so that the
// pixels are read in the order they lie in memory.
void down(const Image& from, Image& to, const Taps& taps,
          const std::function<void()>& betweenRows) {
  const auto width = static_cast<std::size_t>(to.width);
  std::vector<std::int32_t> sums(3 * width);
  const std::int32_t* weight = taps.weights.data();
  for (int y = 0; y < to.height; ++y) {
    if (betweenRows) betweenRows();
    std::fill(sums.begin(), sums.end(), 0);
    const auto first = static_cast<std::size_t>(taps.first[static_cast<std::size_t>(y)]);
    for (int k = 0; k < taps.count[static_cast<std::size_t>(y)]; ++k, ++weight) {
      const std::uint32_t* in = from.pixels.data() + (first + static_cast<std::size_t>(k)) * width;
      const std::int32_t w = *weight;
      for (std::size_t x = 0; x < width; ++x) {
        sums[3 * x] += w * static_cast<std::int32_t>((in[x] >> 16) & 0xFFu);
        sums[3 * x + 1] += w * static_cast<std::int32_t>((in[x] >> 8) & 0xFFu);
        sums[3 * x + 2] += w * static_cast<std::int32_t>(in[x] & 0xFFu);
      }
    }
    std::uint32_t* out = to.pixels.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x)
      out[x] = 0xFF000000u | channel(sums[3 * x]) << 16 | channel(sums[3 * x + 1]) << 8 |
               channel(sums[3 * x + 2]);
  }
}

}  // namespace

Image Resample(const Image& source, int width, int height,
               const std::function<void()>& betweenRows) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (source.width <= 0 || source.height <= 0) return Image(width, height, 0xFF000000u);
  // Across first, into rows of the new width, then down.
  Image wide(width, source.height);
  across(source, wide, tapsFor(source.width, width), betweenRows);
  Image result(width, height);
  down(wide, result, tapsFor(source.height, height), betweenRows);
  return result;
}

std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data) {
  constexpr int Largest = 16384;  // either way: anything larger is not the program's picture
  auto image = std::make_shared<Image>();
  const bool decoded = backend::decodeJpeg(data, [&image](int width, int height) -> std::uint32_t* {
    if (width <= 0 || height <= 0 || width > Largest || height > Largest) return nullptr;
    *image = Image(width, height);
    return image->pixels.data();
  });
  if (!decoded) backend::fatal("A picture stored in the program could not be decoded.");
  for (auto& p : image->pixels) p |= 0xFF000000u;  // the decoders leave alpha as it comes
  return image;
}

DecodingJpeg::DecodingJpeg(std::span<const unsigned char> data)
    : work_(backend::startDecodingJpeg(data)) {}
DecodingJpeg::DecodingJpeg(DecodingJpeg&&) noexcept = default;
DecodingJpeg& DecodingJpeg::operator=(DecodingJpeg&&) noexcept = default;
DecodingJpeg::~DecodingJpeg() = default;

std::shared_ptr<const Image> DecodingJpeg::get() { return work_->get(); }

std::unique_ptr<DecodingJpeg::Work> DecodingJpeg::whenCollected(
    std::span<const unsigned char> data) {
  struct WhenCollected : Work {
    std::span<const unsigned char> data;
    std::shared_ptr<const Image> get() override { return DecodeJpeg(data); }
  };
  auto work = std::make_unique<WhenCollected>();
  work->data = data;
  return work;
}

}  // namespace forms
