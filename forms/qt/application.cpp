// application.cpp: the Qt application object and its event loop, posted tasks, the photograph
// decoded on a helper thread (the decoders: forms/native_backend.cpp) and the report of a fault.
#include <QApplication>
#include <QProxyStyle>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/qt/peers.h"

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
  std::fprintf(
      stderr,
      "%s: no display to open a window on (%s). Start it in a desktop session; on a machine "
      "without one, ./play.sh in the game's source folder serves it over VNC.\n",
      programName.c_str(), qPrintable(reason));
  std::fflush(stderr);
  std::_Exit(1);
}

void replayHeldMessages() {
  for (const HeldMessage& m : heldMessages)
    previousHandler(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()),
                    m.text);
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

// The platform's own style, but for Qt's Alt navigation of menu bars, which it allows only while
// the program asks (qt::allowMenuBarAltNavigation) and while a menu bar has the keyboard (its
// keys, Return among them, work only with it): the forms layer decides when the keyboard goes to
// the menu bar.
bool altNavigation = false;
class Style : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_MenuBar_AltKeyNavigation)
      return altNavigation || (widget && widget->hasFocus()) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

void qt::allowMenuBarAltNavigation(bool allow) { altNavigation = allow; }

void qt::useProgramStyle() {
  if (!dynamic_cast<Style*>(QApplication::style())) QApplication::setStyle(new Style);
}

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

void setDesktopId(const std::string& id) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

int run() { return QApplication::exec(); }

void post(std::function<void()> task) { QTimer::singleShot(0, qApp, std::move(task)); }

}  // namespace backend

namespace backend {

// decodeJpeg, decodePicture, readFile and fileGivenAtStart: forms/native_backend.cpp.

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
