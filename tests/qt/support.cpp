// support.cpp: fixtures shared by the behaviour tests.
#include "support.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "forms/qt/widgets.h"
#include "resources/resources.h"

namespace support {

// Drives the game's real window for the tests and records the message boxes it opens. A fixture
// puts its random source in place, builds the form, then shows it and waits for the greetings, in
// the order its members are declared. Input helpers turn control and client positions into window
// coordinates and send events to the native window, so the form must be shown first. Box capture
// runs from an application-wide event filter for as long as its object lives.
Game::Game(std::vector<float> randomValues)
    : random(std::move(randomValues)), greetings(showAndGreet(form)) {}

std::vector<Shown> showAndGreet(Form1& form) {
  // Must exist before Show, or a box opened during it would be missed.
  MessageBoxes greeting;
  form.Show();
  if (!QTest::qWaitForWindowExposed(forms::qt::windowOf(form)))
    throw std::runtime_error("the window was never exposed");
  if (!QTest::qWaitFor([&] { return greeting.count() >= 2; }, 5000))
    throw std::runtime_error("the greeting boxes did not come");
  return greeting.shown();
}

QWindow* Game::window() const { return forms::qt::windowOf(form)->windowHandle(); }

QPoint clientToWindow(const Form1& form, QPoint clientPos) {
  return forms::qt::clientAreaOf(form)->mapTo(forms::qt::windowOf(form), clientPos);
}

void pressKey(Form1& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(forms::qt::windowOf(form)->windowHandle(), key, modifiers);
}

void clickAt(Form1& form, QPoint clientPos) {
  QTest::mouseClick(forms::qt::windowOf(form)->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    clientToWindow(form, clientPos));
}

QRect clientRect(const Form1& form, const forms::Control& control) {
  const QWidget* w = forms::qt::widgetOf(control);
  return QRect(w->mapTo(forms::qt::clientAreaOf(form), QPoint(0, 0)), w->size());
}

void clickControl(Form1& form, const forms::Control& control) {
  // A 100 by 80 control at (10, 10) is clicked at (59, 49), as QRect's last column and row are 109
  // and 89.
  clickAt(form, clientRect(form, control).center());
}

void chooseCredits(Form1& form) {
  QMenuBar* menu = forms::qt::menuBarOf(form);
  QWidget* window = forms::qt::windowOf(form);
  // Relies on the credits item being the first action of the menu bar.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    menu->mapTo(window, menu->actionGeometry(menu->actions().first()).center()));
}

MessageBoxes::MessageBoxes(bool autoClose) : autoClose_(autoClose) {
  qApp->installEventFilter(this);
}

MessageBoxes::~MessageBoxes() { qApp->removeEventFilter(this); }

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      shown_.push_back({box->windowTitle(), box->text(), box->icon()});
      if (whileOpen_ || eachBox_) {
        // The one-shot action goes before the standing one, which is copied and so stays for later
        // boxes.
        auto action = whileOpen_ ? std::move(whileOpen_) : eachBox_;
        // A moved-from std::function has no specified state, so it is emptied to keep it from
        // claiming another box.
        whileOpen_ = nullptr;
        // Deferred until the Show event is over; with the box as context, the call is dropped if
        // the box is destroyed first.
        QTimer::singleShot(0, box, [box, action] {
          action(box);
          box->accept();
        });
      } else if (autoClose_) {
        QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void settle() {
  // A handful of rounds: each may post the next (a repaint after a move, say).
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

void quietOffscreenNotices() {
  // Static so that the captureless handler can reach it. Install once: a second call would make
  // the handler its own predecessor and recurse.
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text == QLatin1String("This plugin does not support propagateSizeHints()") ||
            text == QLatin1String("This plugin does not support raise()"))
          return;
        if (previous) previous(type, context, text);
      });
}

QImage grab(QWidget* widget) {
  // RGB32 matches photo(), so pixels compare directly.
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QImage& photo() {
  static const QImage image = [] {
    const auto bytes = resources::PhotoJpeg();
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG")
        .convertToFormat(QImage::Format_RGB32);
  }();
  return image;
}

}  // namespace support
