// form_window.cpp: a form's top-level window on Qt, and what it says to assistive technology.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

#include "forms/backend.h"
#include "forms/qt/key_map.h"
#include "forms/qt/peers.h"

namespace forms::qt {

namespace {
bool makingKeys = false;  // FormWindow::enterMenuBar is making up an Alt
}  // namespace

bool userKeys() { return !makingKeys; }

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

FormWindow::FormWindow(Form& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form),
      client_(new ClientArea(this)) {
  useProgramStyle();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(client_);
  // The window takes exactly the size of its menu bar and client area, and keeps it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setAcceptDrops(true);
}

namespace {
// The files of a drag, those on this machine (a file manager's), in order.
std::vector<FileIn> localFiles(const QMimeData* data) {
  std::vector<FileIn> files;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) files.push_back(FileIn::AtPath(url.toLocalFile().toStdString()));
  return files;
}
}  // namespace

// Files dragged over the window are welcome anywhere on it (the controls take no drops, so Qt
// asks the window); what becomes of them is the program's.
void FormWindow::dragEnterEvent(QDragEnterEvent* e) {
  if (!localFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* e) {
  const std::vector<FileIn> files = localFiles(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  form_.fireFilesDropped(files);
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
    icon.addPixmap(
        QPixmap::fromImage(QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")));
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

// Qt has no announcement of its own before Qt 6.8, and Orca speaks no change of a description but
// the focused control's: a notification shown with the text is spoken wherever the focus is.
void FormWindow::announce(const std::string& text) {
  installAccessibleFactory();
  if (!announcer_) announcer_ = new Announcer(client_);
  static_cast<Announcer*>(announcer_)->say(QString::fromStdString(text));
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
}

void Announcer::say(const QString& text) {
  hide();
  setAccessibleName(text);
  show();
}

// Qt's menu bar takes the keyboard when Alt is let go alone, for a style that asks for it: the
// first item highlighted, Left, Right, Return and Escape as on Windows, assistive technology told.
// The program's style asks for it only here, while an Alt is made up for Qt, so that when to
// enter the bar stays the forms layer's rule; the Alt made up is no key of the program's.
void FormWindow::enterMenuBar() {
  if (!menuBar_ || menuBar_->actions().isEmpty()) return;
  QWidget* to = focusWidget() ? focusWidget() : this;
  makingKeys = true;
  allowMenuBarAltNavigation(true);
  // As Qt delivers a key: the shortcut override first, unclaimed so that it goes up to the
  // window, where the menu bar watches for Alt.
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
  override.ignore();
  QCoreApplication::sendEvent(to, &override);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &release);
  allowMenuBarAltNavigation(false);
  makingKeys = false;
}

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

// Reaches the window only while none of its controls has the focus (every control accepts the
// keys it is given, so none travels on to its parent), or while the menu bar has the keyboard,
// which keeps its keys from the program.
void FormWindow::keyPressEvent(QKeyEvent* e) {
  if (userKeys() && !(menuBar_ && menuBar_->hasFocus()))
    form_.fireKeyDown(virtualKey(*e), modifiers(*e));
  e->accept();
}

void FormWindow::keyReleaseEvent(QKeyEvent* e) {
  if (userKeys() && !e->isAutoRepeat() && !(menuBar_ && menuBar_->hasFocus()))
    form_.fireKeyUp(virtualKey(*e));
  e->accept();
}

QWidget* windowOf(const Form& form) { return &static_cast<FormWindow&>(form.peer()); }
QWidget* clientAreaOf(const Form& form) { return static_cast<FormWindow&>(form.peer()).client(); }
QMenuBar* menuBarOf(const Form& form) {
  return static_cast<FormWindow&>(form.peer()).existingMenuBar();
}
QWidget* widgetOf(const Control& control) { return dynamic_cast<QWidget*>(&control.peer()); }
bool timerRunning(const Timer& timer) { return static_cast<QtTimer&>(timer.peer()).running(); }

}  // namespace forms::qt

namespace forms::backend {
std::unique_ptr<FormPeer> createFormPeer(Form& form) {
  return std::make_unique<qt::FormWindow>(form);
}
}  // namespace forms::backend
