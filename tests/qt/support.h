// support.h: fixtures shared by the behaviour tests: a window with a known random sequence,
// boards written as small pictures, real key and mouse events, and message-box capture.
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

#include "forms/random.h"
#include "window/form1.h"

namespace support {

// A random source that plays a fixed list of numbers, then repeats the last one, and counts
// how many it has handed out. Clock seeding is ignored.
class ScriptedRandom : public forms::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
  void seedFromClock() override {}
  float next() override;
  int drawn() const { return drawn_; }

 private:
  std::vector<float> values_;
  int drawn_ = 0;
};

// A seeded generator for which "seeding from the clock" means starting over from its seed, so
// that a run is the same every time.
class FixedSeedRandom : public forms::SeededRandom {
 public:
  explicit FixedSeedRandom(std::uint64_t seed) : forms::SeededRandom(seed), seed_(seed) {}
  void seedFromClock() override { seed(seed_); }

 private:
  std::uint64_t seed_;
};

// While alive, the program draws from `source` (which it does not own).
class RandomOverride {
 public:
  explicit RandomOverride(forms::RandomSource& source);
  ~RandomOverride();

 private:
  std::unique_ptr<forms::RandomSource> previous_;
};

// 0.3 always makes Up, which the solved board cannot play: the start-up shuffle then leaves
// every tile at home.
inline constexpr float NeverMoves = 0.3f;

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

// Boards as small pictures (board/notation.h), rows separated by '/': "0 1 2 3/4 5 6 7/8 9 A ."
// puts tile k at the cell where its digit stands (A for 10) and tile 11, the gap, at the '.'.
// Tile 11 stays shown or hidden as it was.
void setBoard(Form1& form, const QString& picture);
// Every tile at home.
inline const QString Solved = QStringLiteral("0 1 2 3/4 5 6 7/8 9 A .");
// One move from solved: Left, or a click on tile 10, solves it.
inline const QString OneMoveFromSolved = QStringLiteral("0 1 2 3/4 5 6 7/8 9 . A");
QString boardPicture(const Form1& form);  // the same notation, read back from the tiles' positions

// Real events through the window system, so modality and focus apply as for a player.
void pressKey(Form1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void clickAt(Form1& form, QPoint clientPos);       // left click at a point of the client area
void clickControl(Form1& form, const forms::Control& control);  // at the control's centre
void chooseCredits(Form1& form);  // a click on the menu item 作成者
QPoint clientToWindow(const Form1& form, QPoint clientPos);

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
