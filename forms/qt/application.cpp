// application.cpp: the Qt application object, and JPEG decoding with libjpeg.
#include <QApplication>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include "forms/application.h"
#include "forms/backend.h"
#include "forms/qt/peers.h"

namespace forms {

struct Application::Impl {
  QApplication app;
  Impl(int& argc, char** argv) : app(argc, argv) {}
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

Application::~Application() = default;

int Application::Run() { return QApplication::exec(); }

namespace {

// libjpeg reports a broken file by calling error_exit, which must not return: it jumps back to
// the decoder's frame, where nothing needs destroying.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

// Decodes into `image`, made to the picture's size. Plain data only between setjmp and the
// end, as longjmp requires.
bool decodeInto(std::span<const unsigned char> data, Image& image) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;  // B, G, R, X in memory: 0x..RRGGBB as a 32-bit word
  jpeg_start_decompress(&info);
  if (info.output_width == 0 || info.output_height == 0 || info.output_width > 16384 ||
      info.output_height > 16384 || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  image.resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  while (info.output_scanline < info.output_height) {
    auto* row = reinterpret_cast<JSAMPLE*>(
        &image.pixels[static_cast<std::size_t>(info.output_scanline) * info.output_width]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

// Uses libjpeg directly, not Qt's image plugins: it needs no application object, so the program
// can decode its photograph while Qt starts up.
std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data) {
  auto image = std::make_shared<Image>();
  if (!decodeInto(data, *image)) qFatal("The stored photograph could not be decoded.");
  for (auto& p : image->pixels) p |= 0xFF000000u;
  return image;
}

}  // namespace forms
