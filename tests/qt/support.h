// support.h: fixtures shared by the behaviour tests on Qt: a window with a known random sequence,
// real key and mouse events, and message-box capture (with what every test of the game shares,
// tests/shared/game.h).
#pragma once

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "../shared/game.h"
#include "window/form1.h"

namespace support {

// What a message box showed.
struct Shown {
  QString title;
  QString text;
  QMessageBox::Icon icon;
};

// A loaded, shown window whose start-up shuffle moved nothing: tiles 0 to 10 at home, tile 11
// hidden at home, the greeting boxes already closed with OK. The random source keeps answering
// NeverMoves unless the test replaces it.
struct Game {
  ScriptedRandom random;
  RandomOverride override{random};
  Form1 form;
  std::vector<Shown> greetings;  // the boxes shown on the first activation
  explicit Game(std::vector<float> randomValues = {NeverMoves});
  QWindow* window() const;
};

// Shows `form` and closes its greeting boxes; returns them.
std::vector<Shown> showAndGreet(Form1& form);

// Real events through the window system, so modality and focus apply as for a player.
void pressKey(Form1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void clickAt(Form1& form, QPoint clientPos);  // left click at a point of the client area
void clickControl(Form1& form, const forms::Control& control);  // at the control's centre
void chooseCredits(Form1& form);  // a click on the menu item 作成者
QPoint clientToWindow(const Form1& form, QPoint clientPos);
// Where a control's widget stands in the client area (its parent may be a group within it).
QRect clientRect(const Form1& form, const forms::Control& control);

// Watches for message boxes. With autoClose, each is closed with OK as soon as it is shown;
// otherwise it stays up until the test closes it (closeActive) or an action runs on it.
class MessageBoxes : public QObject {
 public:
  explicit MessageBoxes(bool autoClose = true);
  ~MessageBoxes() override;
  const std::vector<Shown>& shown() const { return shown_; }
  int count() const { return static_cast<int>(shown_.size()); }
  void clear() { shown_.clear(); }
  // Runs `whileOpen` once the next box is up (it may send events that the box must block),
  // then closes that box with OK.
  void onNextBox(std::function<void(QMessageBox*)> whileOpen) { whileOpen_ = std::move(whileOpen); }
  // The same for every box from now on, after the one onNextBox may have claimed.
  void onEachBox(std::function<void(QMessageBox*)> whileOpen) { eachBox_ = std::move(whileOpen); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool autoClose_;
  std::vector<Shown> shown_;
  std::function<void(QMessageBox*)> whileOpen_;
  std::function<void(QMessageBox*)> eachBox_;
};

// Runs the events waiting, and those they post, until none is left: what the program posted (an
// activation's handler, say) has run and what changed is painted.
void settle();

// Drops the offscreen platform's notices that it cannot raise windows or pass on size hints,
// which every message box and window would otherwise print; other messages go on as before.
void quietOffscreenNotices();

// Pixels of an image as seen through a widget's drawing, for pixel comparisons.
QImage grab(QWidget* widget);
const QImage& photo();  // the stored photograph, decoded

}  // namespace support
