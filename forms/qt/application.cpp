// application.cpp: the Qt application object and its event loop, posted tasks, the platform's
// JPEG decoder (libjpeg) and its report of a fault.
#include <QApplication>
#include <QTimer>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "forms/backend.h"

namespace forms {

namespace {

// While Qt opens the display, its messages are held back. If no display can be opened, Qt would
// abort with a core dump and advice about reinstalling; the program says instead, in one line,
// what is missing, and ends with status 1. Otherwise the messages go out as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;
std::string programName = "puzzle";

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, QByteArray(context.category), text});
    return;
  }
  // What Qt said first about the platform is the reason; its closing advice is not.
  QString reason = text.section('\n', 0, 0);
  for (const HeldMessage& m : heldMessages)
    if (m.category.startsWith("qt.qpa")) {
      reason = m.text;
      break;
    }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    reason = QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set");
  std::fprintf(stderr,
               "%s: no display to open a window on (%s). Start it in a desktop session; on a machine "
               "without one, ./play.sh in the game's source folder serves it over VNC.\n",
               programName.c_str(), qPrintable(reason));
  std::fflush(stderr);
  std::_Exit(1);
}

void replayHeldMessages() {
  for (const HeldMessage& m : heldMessages)
    previousHandler(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
  heldMessages.clear();
}

// The program takes no command line: Qt is given the program's name alone (its environment
// variables, DISPLAY and QT_QPA_PLATFORM among them, still apply).
struct Started {
  std::string name;
  int argc = 1;
  char* argv[2] = {name.data(), nullptr};
  QApplication app;
  explicit Started(std::string program) : name(std::move(program)), app(argc, argv) {}
};
std::unique_ptr<Started> started;

}  // namespace

namespace backend {

void startApplication(int& argc, char** argv) {
  if (argc > 0 && argv[0] && *argv[0]) {
    programName = argv[0];
    programName.erase(0, programName.find_last_of('/') + 1);
  }
  previousHandler = qInstallMessageHandler(holdWhileStarting);
  started = std::make_unique<Started>(programName);
  qInstallMessageHandler(previousHandler);
  replayHeldMessages();
}

void endApplication() { started.reset(); }

void setDesktopId(const std::string& id) { QGuiApplication::setDesktopFileName(QString::fromStdString(id)); }

int run() { return QApplication::exec(); }

void post(std::function<void()> task) { QTimer::singleShot(0, qApp, std::move(task)); }

}  // namespace backend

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

// Plain data only between setjmp and the end, as longjmp requires: what `pixels` makes lives
// in the caller's frame.
bool decodeWithLibjpeg(std::span<const unsigned char> data,
                       const std::function<std::uint32_t*(int, int)>& pixels) {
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
  std::uint32_t* out = info.output_components == 4
                           ? pixels(static_cast<int>(info.output_width), static_cast<int>(info.output_height))
                           : nullptr;
  if (!out) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    auto* row = reinterpret_cast<JSAMPLE*>(out + static_cast<std::size_t>(info.output_scanline) * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

namespace backend {

// libjpeg directly, not Qt's image plugins: it needs no application object, so the program can
// decode its photograph while Qt starts up.
bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels) {
  return decodeWithLibjpeg(data, pixels);
}

// Qt takes some tens of milliseconds to start: the photograph is decoded meanwhile, on a helper
// thread (libjpeg needs no application object).
std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  struct OnAThread : DecodingJpeg::Work {
    std::future<std::shared_ptr<const Image>> decoded;
    std::shared_ptr<const Image> get() override { return decoded.get(); }
  };
  auto work = std::make_unique<OnAThread>();
  work->decoded = std::async(std::launch::async, DecodeJpeg, data);
  return work;
}

void fatal(const char* message) { qFatal("%s", message); }

}  // namespace backend

}  // namespace forms
