// form_window.cpp: a form's top-level window on Qt.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <vector>

#include "forms/backend.h"
#include "forms/qt/key_map.h"
#include "forms/qt/peers.h"

namespace forms::qt {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

FormWindow::FormWindow(Form& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form),
      client_(new ClientArea(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(client_);
  // The window takes exactly the size of its menu bar and client area, and keeps it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QMenuBar* FormWindow::menuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    // The menu bar always sits inside the window, never in a global menu of the desktop, so the
    // client area keeps its place below it.
    menuBar_->setNativeMenuBar(false);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
  }
  return menuBar_;
}

void FormWindow::setCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void FormWindow::setClientSize(int width, int height) { client_->setFixedSize(width, height); }

void FormWindow::setBackColor(Color color) {
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, toQColor(color));
  client_->setPalette(palette);
}

void FormWindow::setIcon(const std::vector<std::span<const unsigned char>>& pngs) {
  QIcon icon;
  for (const auto& png : pngs)
    icon.addPixmap(QPixmap::fromImage(QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")));
  setWindowIcon(icon);
}

void FormWindow::show() {
  QWidget::show();
  // Ask for the activation: without a window manager nobody else gives it.
  activateWindow();
  raise();
}

void FormWindow::close() { QWidget::close(); }

bool FormWindow::isVisible() const { return QWidget::isVisible(); }

bool FormWindow::isActive() const { return isActiveWindow(); }

// Qt announces the tiles' changes of description itself; it has no announcement of its own to
// make before Qt 6.8.
void FormWindow::announce(const std::string&) {}

bool FormWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) form_.fireActivated();
  return QWidget::event(e);
}

// Tab and Shift+Tab, from any control of the window or from none: the forms layer walks the tab
// order.
bool FormWindow::focusNextPrevChild(bool next) {
  form_.fireTab(!next);
  return true;
}

// Reaches the window only while none of its controls has the focus: every control accepts the
// keys it is given, so none travels on to its parent.
void FormWindow::keyPressEvent(QKeyEvent* e) {
  form_.fireKeyDown(virtualKey(*e), modifiers(*e));
  e->accept();
}

QWidget* windowOf(const Form& form) { return &static_cast<FormWindow&>(form.peer()); }
QWidget* clientAreaOf(const Form& form) { return static_cast<FormWindow&>(form.peer()).client(); }
QMenuBar* menuBarOf(const Form& form) {
  return static_cast<FormWindow&>(form.peer()).existingMenuBar();
}
QWidget* widgetOf(const Control& control) { return dynamic_cast<QWidget*>(&control.peer()); }
QAction* actionOf(const MenuItem& item) { return static_cast<QtMenuItem&>(item.peer()).action(); }
bool timerRunning(const Timer& timer) { return static_cast<QtTimer&>(timer.peer()).running(); }

}  // namespace forms::qt

namespace forms::backend {
std::unique_ptr<FormPeer> createFormPeer(Form& form) {
  return std::make_unique<qt::FormWindow>(form);
}
}  // namespace forms::backend
