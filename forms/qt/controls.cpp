// controls.cpp: picture areas (drawn as the forms layer composes them), push buttons, timers and
// menu items on Qt.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "forms/backend.h"
#include "forms/qt/key_map.h"
#include "forms/qt/peers.h"

namespace forms::qt {

namespace {
FormWindow& windowFor(const Form& form) { return static_cast<FormWindow&>(form.peer()); }

// A view of an Image's pixels, without copying them.
QImage view(const Image& image) {
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                image.width * 4, QImage::Format_RGB32);
}
}  // namespace

// ---- picture areas

PictureWidget::PictureWidget(PictureBox& box)
    : QWidget(windowFor(box.Parent()).client()), box_(box) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::place(int x, int y, int width, int height) { setGeometry(x, y, width, height); }
void PictureWidget::setVisible(bool visible) { QWidget::setVisible(visible); }
void PictureWidget::setFocus() { QWidget::setFocus(Qt::OtherFocusReason); }
bool PictureWidget::hasFocus() const { return QWidget::hasFocus(); }
void PictureWidget::refresh() {
  stale_ = true;
  update();
}

// Qt scales the window for the screen itself: the area is composed at its own pixels, and
// composed again only when it changed.
void PictureWidget::paintEvent(QPaintEvent*) {
  if (stale_ || shown_.width != width() || shown_.height != height()) {
    shown_ = box_.compose(width(), height());
    stale_ = false;
  }
  QPainter(this).drawImage(0, 0, view(shown_));
}

void PictureWidget::keyPressEvent(QKeyEvent* e) {
  box_.fireKeyDown(virtualKey(*e), shiftState(*e));
  e->accept();  // handled or not, the key goes no further
}

// A picture area draws no focus mark, so a change of focus needs no repaint.
void PictureWidget::focusInEvent(QFocusEvent* e) { e->accept(); }
void PictureWidget::focusOutEvent(QFocusEvent* e) { e->accept(); }

void PictureWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftPressed_ = true;
  e->accept();
}

// The second press of a double click is a press like the first, so fast clicking loses nothing.
void PictureWidget::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const bool click = leftPressed_ && rect().contains(e->position().toPoint());
  leftPressed_ = false;
  e->accept();
  if (click) box_.fireClick();
}

// ---- push buttons

ButtonWidget::ButtonWidget(CommandButton& button)
    : QPushButton(windowFor(button.Parent()).client()), button_(button) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { button_.fireClick(); });
}

void ButtonWidget::place(int x, int y, int width, int height) { setGeometry(x, y, width, height); }
void ButtonWidget::setVisible(bool visible) { QPushButton::setVisible(visible); }
void ButtonWidget::setFocus() { QPushButton::setFocus(Qt::OtherFocusReason); }
bool ButtonWidget::hasFocus() const { return QPushButton::hasFocus(); }
void ButtonWidget::refresh() { update(); }
void ButtonWidget::setCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}

void ButtonWidget::setPushed(bool pushed) { setDown(pushed); }

// Every key is a key-down event of the button, and the forms layer decides which keys press it:
// Qt's own handling would move the focus on arrow keys and press the button on Space alone.
void ButtonWidget::keyPressEvent(QKeyEvent* e) {
  button_.fireButtonKeyDown(virtualKey(*e), shiftState(*e), e->isAutoRepeat());
  e->accept();
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat()) button_.fireKeyUp(virtualKey(*e));
  e->accept();
}

void ButtonWidget::focusOutEvent(QFocusEvent* e) {
  button_.fireFocusLost();
  QPushButton::focusOutEvent(e);
}

// ---- timers

QtTimer::QtTimer(Timer& timer) {
  QObject::connect(&timer_, &QTimer::timeout, [&timer] { timer.fireTick(); });
}

void QtTimer::start(int intervalMs) { timer_.start(intervalMs); }
void QtTimer::stop() { timer_.stop(); }

// ---- menu items

QtMenuItem::QtMenuItem(MenuItem& item, FormWindow& window)
    : action_(window.menuBar()->addAction(QString())) {
  QObject::connect(action_, &QAction::triggered, [&item] { item.fireClick(); });
}

QtMenuItem::~QtMenuItem() { delete action_; }

void QtMenuItem::setCaption(const std::string& caption) {
  action_->setText(QString::fromStdString(caption));
}

}  // namespace forms::qt

namespace forms::backend {

std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box) {
  return std::make_unique<qt::PictureWidget>(box);
}
std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button) {
  return std::make_unique<qt::ButtonWidget>(button);
}
std::unique_ptr<TimerPeer> createTimerPeer(Timer& timer, Form&) {
  return std::make_unique<qt::QtTimer>(timer);
}
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem& item, Form& parent) {
  return std::make_unique<qt::QtMenuItem>(item, qt::windowFor(parent));
}

}  // namespace forms::backend
