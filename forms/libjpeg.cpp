// libjpeg.cpp: JPEG decoding with libjpeg.
#include "forms/libjpeg.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace forms::libjpeg {

namespace {

// libjpeg reports a broken file by calling error_exit, which must not return: it jumps back to
// the decoder's frame, where nothing needs destroying. Its warnings (data cut short or damaged,
// which it decodes on regardless) are counted, and printed nowhere.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

void countWarning(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

// A progressive JPEG may hold any number of scans, each a pass over the whole picture: more than
// any encoder writes is a file made to keep the decoder busy.
constexpr int MostScans = 256;
// Memory libjpeg may take for one picture (a progressive one keeps all its coefficients).
constexpr long MostMemory = 256L << 20;

void checkScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number > MostScans)
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

// The M (of M/8) for a scale: the smallest that keeps at least `scale` of the size.
unsigned eighths(double scale) {
  return static_cast<unsigned>(std::clamp(std::ceil(scale * 8 - 1e-9), 1.0, 8.0));
}

// The pixels of a CMYK or YCCK picture, as RGB: Adobe's files store the inks inverted.
std::uint32_t fromInks(const JSAMPLE* cmyk, bool inverted) {
  int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
  if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
  auto mix = [k](int v) { return static_cast<std::uint32_t>((v * k + 127) / 255); };
  return 0xFF000000u | mix(c) << 16 | mix(m) << 8 | mix(y);
}

// Plain data only between setjmp and the end, as longjmp requires: what `pixels` makes lives
// in the caller's frame, and the row buffer is made before setjmp.
bool decodeAt(std::span<const unsigned char> data, unsigned scaleNum, bool strict,
              const std::function<std::uint32_t*(int width, int height)>& pixels) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr scans;
  std::vector<JSAMPLE> inks;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.emit_message = countWarning;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = MostMemory;
  scans.progress_monitor = checkScans;
  info.progress = &scans;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.scale_num = scaleNum;
  info.scale_denom = 8;
  const bool ofInks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // B, G, R, A in memory: 0xAARRGGBB as a 32-bit word, alpha 0xFF.
  info.out_color_space = ofInks ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  std::uint32_t* out = info.output_components == 4 ? pixels(static_cast<int>(info.output_width),
                                                            static_cast<int>(info.output_height))
                                                   : nullptr;
  if (!out) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (ofInks) inks.resize(static_cast<std::size_t>(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    std::uint32_t* line = out + static_cast<std::size_t>(info.output_scanline) * info.output_width;
    JSAMPLE* row = ofInks ? inks.data() : reinterpret_cast<JSAMPLE*>(line);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (ofInks)
      for (JDIMENSION x = 0; x < info.output_width; ++x)
        line[x] = fromInks(&inks[4 * x], info.saw_Adobe_marker);
  }
  const bool whole = info.output_scanline == info.output_height;
  if (whole) jpeg_finish_decompress(&info);
  const bool sound = whole && (!strict || errors.manager.num_warnings == 0);
  jpeg_destroy_decompress(&info);
  return sound;
}

}  // namespace

bool decode(std::span<const unsigned char> data,
            const std::function<std::uint32_t*(int width, int height)>& pixels) {
  return decodeAt(data, 8, false, pixels);
}

bool decodeScaled(std::span<const unsigned char> data, double scale,
                  const std::function<std::uint32_t*(int width, int height)>& pixels) {
  return decodeAt(data, eighths(scale), true, pixels);
}

}  // namespace forms::libjpeg
