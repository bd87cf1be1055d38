// application.cpp: the Qt application object and JPEG decoding.
#include <QApplication>
#include <QImage>
#include <cstring>

#include "forms/application.h"
#include "forms/backend.h"
#include "forms/qt/peers.h"

namespace forms {

struct Application::Impl {
  QApplication app;
  Impl(int& argc, char** argv) : app(argc, argv) {}
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  qt::setUpApplicationFonts();
}

Application::~Application() = default;

int Application::Run() { return QApplication::exec(); }

std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data) {
  QImage decoded = QImage::fromData(data.data(), static_cast<int>(data.size()), "JPEG");
  if (decoded.isNull()) qFatal("The stored photograph could not be decoded.");
  decoded = decoded.convertToFormat(QImage::Format_RGB32);
  auto image = std::make_shared<Image>(decoded.width(), decoded.height());
  for (int y = 0; y < decoded.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(decoded.constScanLine(y));
    for (int x = 0; x < decoded.width(); ++x) image->setPixel(x, y, row[x] | 0xFF000000u);
  }
  return image;
}

}  // namespace forms
