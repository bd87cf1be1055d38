// controls.cpp: picture areas (drawn as the forms layer composes them), push buttons, timers and
// menu items on Qt.
#include <QAccessible>
#include <QAccessibleWidget>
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

MouseButton buttonOf(const QMouseEvent& e) {
  return e.button() == Qt::LeftButton ? MouseButton::Main : MouseButton::Other;
}
}  // namespace

// ---- what every control's widget reports

template <class Widget>
void ControlWidget<Widget>::keyPressEvent(QKeyEvent* e) {
  if (userKeys()) control_.fireKeyDown(virtualKey(*e), modifiers(*e), e->isAutoRepeat());
  e->accept();  // handled or not, the key goes no further
}

template <class Widget>
void ControlWidget<Widget>::keyReleaseEvent(QKeyEvent* e) {
  if (userKeys() && !e->isAutoRepeat()) control_.fireKeyUp(virtualKey(*e));
  e->accept();
}

template <class Widget>
void ControlWidget<Widget>::placeWidget(int x, int y, int width, int height) {
  if (group_)
    group_->placeMember(this, QRect(x, y, width, height));
  else
    this->setGeometry(x, y, width, height);
}

template <class Widget>
void ControlWidget<Widget>::focusOutEvent(QFocusEvent* e) {
  control_.fireFocusLost();
  Widget::focusOutEvent(e);
}

template <class Widget>
void ControlWidget<Widget>::mousePressEvent(QMouseEvent* e) {
  control_.firePress(buttonOf(*e));
  e->accept();
}

// The second press of a double click is a press like the first.
template <class Widget>
void ControlWidget<Widget>::mouseDoubleClickEvent(QMouseEvent* e) {
  mousePressEvent(e);
}

// Qt gives a widget the mouse from a press to the release, wherever the release happens.
template <class Widget>
void ControlWidget<Widget>::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  control_.fireRelease(buttonOf(*e), this->rect().contains(e->position().toPoint()));
}

template class ControlWidget<QWidget>;
template class ControlWidget<QPushButton>;

namespace {

// What assistive technology is told of a picture area: the role the forms layer gives it, and
// for a button a press action that clicks it.
class PictureAccessible : public QAccessibleWidget {
 public:
  explicit PictureAccessible(PictureWidget* widget) : QAccessibleWidget(widget), widget_(widget) {}

  QAccessible::Role role() const override {
    switch (widget_->role()) {
      case AccessibleRole::PushButton: return QAccessible::Button;
      case AccessibleRole::Graphic: return QAccessible::Graphic;
      case AccessibleRole::Default: break;
    }
    return QAccessibleWidget::role();
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget_->role() == AccessibleRole::PushButton) names.prepend(pressAction());
    return names;
  }
  // The click runs once the tool's request is answered: its handler may wait in a message box,
  // and the tool must not wait with it.
  void doAction(const QString& name) override {
    if (name == pressAction() && widget_->role() == AccessibleRole::PushButton)
      QMetaObject::invokeMethod(
          widget_, [widget = widget_] { widget->control().fireClick(); }, Qt::QueuedConnection);
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  PictureWidget* widget_;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
  if (auto* picture = dynamic_cast<PictureWidget*>(object)) return new PictureAccessible(picture);
  if (auto* group = dynamic_cast<GroupWidget*>(object))
    return new QAccessibleWidget(group, QAccessible::Grouping);
  if (auto* announcer = dynamic_cast<Announcer*>(object))
    return new QAccessibleWidget(announcer, QAccessible::Notification);
  return nullptr;
}

}  // namespace

void installAccessibleFactory() {
  static const bool installed = (QAccessible::installFactory(accessibleFor), true);
  (void)installed;
}

// ---- picture areas

PictureWidget::PictureWidget(PictureBox& box)
    : ControlWidget(box, windowFor(box.Parent()).client()), box_(box) {
  installAccessibleFactory();
  setFocusPolicy(Qt::TabFocus);  // the forms layer gives the focus on a click, and walks Tab
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::setAccessibleName(const std::string& name) {
  QWidget::setAccessibleName(QString::fromStdString(name));
}
void PictureWidget::setAccessibleDescription(const std::string& description) {
  QWidget::setAccessibleDescription(QString::fromStdString(description));
}

void PictureWidget::place(int x, int y, int width, int height) { placeWidget(x, y, width, height); }
void PictureWidget::setVisible(bool visible) { QWidget::setVisible(visible); }
void PictureWidget::setFocus() { QWidget::setFocus(Qt::OtherFocusReason); }
bool PictureWidget::hasFocus() const { return window()->focusWidget() == this; }
void PictureWidget::refresh() { update(); }

void PictureWidget::focusInEvent(QFocusEvent* e) { e->accept(); }
void PictureWidget::focusOutEvent(QFocusEvent* e) {
  box_.fireFocusLost();
  e->accept();
}

// Qt scales the window for the screen itself: the area is composed at its own pixels whenever
// Qt asks for it, and not kept: the window's backing store already holds what is shown.
void PictureWidget::paintEvent(QPaintEvent*) {
  const Image shown = box_.compose(width(), height());
  QPainter(this).drawImage(0, 0, view(shown));
}

// ---- push buttons

ButtonWidget::ButtonWidget(CommandButton& button)
    : ControlWidget(button, windowFor(button.Parent()).client()) {
  setFocusPolicy(Qt::TabFocus);
  setAutoDefault(false);
  // The pointer's and the keyboard's clicks are the forms layer's; what comes here is a click by
  // other means (an accessibility tool's press).
  connect(this, &QPushButton::clicked, this, [&button] { button.fireClick(); });
}

void ButtonWidget::place(int x, int y, int width, int height) { placeWidget(x, y, width, height); }
void ButtonWidget::setVisible(bool visible) { QPushButton::setVisible(visible); }
void ButtonWidget::setFocus() { QPushButton::setFocus(Qt::OtherFocusReason); }
bool ButtonWidget::hasFocus() const { return window()->focusWidget() == this; }
void ButtonWidget::refresh() { update(); }
void ButtonWidget::setCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}
void ButtonWidget::setAccessibleName(const std::string& name) {
  QPushButton::setAccessibleName(QString::fromStdString(name));
}
void ButtonWidget::setAccessibleDescription(const std::string& description) {
  QPushButton::setAccessibleDescription(QString::fromStdString(description));
}
void ButtonWidget::setPushed(bool pushed) { setDown(pushed); }

// ---- groups

GroupWidget::GroupWidget(QWidget* client, std::vector<QWidget*> members, const std::string& name)
    : QWidget(client) {
  installAccessibleFactory();
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QString::fromStdString(name));
  for (QWidget* member : members) {
    placed_[member] = member->geometry();
    const bool shown = !member->isHidden();
    member->setParent(this);
    member->setVisible(shown);
  }
  for (const auto& [member, rect] : placed_) placeMember(member, rect);
  show();
}

GroupWidget::~GroupWidget() {
  for (const auto& forget : forget_) forget();
  for (const auto& [member, rect] : placed_) {
    if (member->parentWidget() != this) continue;
    const bool shown = !member->isHidden();
    member->setParent(parentWidget());
    member->setGeometry(rect);
    member->setVisible(shown);
  }
}

void GroupWidget::setDescription(const std::string& description) {
  setAccessibleDescription(QString::fromStdString(description));
}

void GroupWidget::placeMember(QWidget* member, const QRect& inClient) {
  placed_[member] = inClient;
  QRect all;
  for (const auto& [widget, rect] : placed_) all = all.united(rect);
  if (all != geometry()) {
    setGeometry(all);
    for (const auto& [widget, rect] : placed_) widget->setGeometry(rect.translated(-all.topLeft()));
  } else {
    member->setGeometry(inClient.translated(-all.topLeft()));
  }
}

// ---- timers

QtTimer::QtTimer(Timer& timer) {
  QObject::connect(&timer_, &QTimer::timeout, [&timer] { timer.fireTick(); });
}

void QtTimer::start(int intervalMs) { timer_.start(intervalMs); }
void QtTimer::stop() { timer_.stop(); }

// ---- menu items

// The choice runs from the event loop, once the menu bar (or an accessibility tool's request to
// choose the item) is done with it: the handler may wait in a message box.
QtMenuItem::QtMenuItem(MenuItem& item, FormWindow& window)
    : action_(window.menuBar()->addAction(QString())) {
  QObject::connect(
      action_, &QAction::triggered, action_, [&item] { item.fireClick(); }, Qt::QueuedConnection);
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

std::unique_ptr<GroupPeer> createGroupPeer(const std::vector<ControlPeer*>& members,
                                           const std::string& name) {
  std::vector<QWidget*> widgets;
  QWidget* client = nullptr;
  for (ControlPeer* member : members) {
    auto* widget = dynamic_cast<QWidget*>(member);
    if (!widget) continue;
    client = widget->parentWidget();
    widgets.push_back(widget);
  }
  auto group = std::make_unique<qt::GroupWidget>(client, widgets, name);
  for (ControlPeer* member : members) {
    if (auto* picture = dynamic_cast<qt::PictureWidget*>(member)) {
      picture->setGroup(group.get());
      group->onEnd([picture] { picture->setGroup(nullptr); });
    }
    if (auto* button = dynamic_cast<qt::ButtonWidget*>(member)) {
      button->setGroup(group.get());
      group->onEnd([button] { button->setGroup(nullptr); });
    }
  }
  return group;
}

// Qt 6.4 reads no wish for less motion from a Linux desktop (GNOME's and KDE's settings alike
// reach no Qt API), so the program cannot know of one there.
bool prefersReducedMotion() { return false; }

}  // namespace forms::backend
