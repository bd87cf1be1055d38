// peers.h: the Qt widgets behind the forms layer's controls.
#pragma once

#include <QAction>
#include <QColor>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "forms/backend.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/picture_box.h"
#include "forms/timer.h"

namespace forms::qt {

// 0x00BBGGRR as a Qt colour.
inline QColor toQColor(Color c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// The form's client area: the parent of every control, with the form's background colour.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent);
};

// The form's top-level window: menu bar above, client area below, fixed in size.
class FormWindow : public QWidget, public FormPeer {
 public:
  explicit FormWindow(Form& form);

  void setCaption(const std::string& caption) override;
  void setClientSize(int width, int height) override;
  void setBackColor(Color color) override;
  void setIcon(const std::vector<std::span<const unsigned char>>& pngs) override;
  void show() override;
  void close() override;
  bool isVisible() const override;
  bool isActive() const override;
  void announce(const std::string& text) override;
  void enterMenuBar() override;
  // Files come by drops and the program's own keys.
  void offerFiles(const std::string&, const std::vector<std::string>&) override {}

  ClientArea* client() const { return client_; }
  QMenuBar* menuBar();  // made on first use
  QMenuBar* existingMenuBar() const { return menuBar_; }

 protected:
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  Form& form_;
  ClientArea* client_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* announcer_ = nullptr;  // made on first use
};

// What a form says to assistive technology (FormPeer::announce): a notification, shown again
// with each new text. A screen reader speaks a notification as it shows, whatever has the focus.
// It has no size: nothing of it is drawn, and it takes no input.
class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* parent);
  void say(const QString& text);
};

class GroupWidget;

// Whether keys and their reports are the user's: not while the program makes up keys of its own
// for Qt (FormWindow::enterMenuBar).
bool userKeys();
// Qt's menu bars take the keyboard on Alt let go alone only while this allows it (the program's
// style, application.cpp, which the first form puts in place with useProgramStyle).
void allowMenuBarAltNavigation(bool allow);
void useProgramStyle();
// Gives Qt the accessible interfaces of the widgets behind the forms layer (controls.cpp).
void installAccessibleFactory();

// The widget of a control: it reports the keys, the focus leaving, and the mouse's presses and
// releases, and leaves to the forms layer what they mean (clicks, pushing a button, taking the
// focus), so Qt's own handling of them does not run. What assistive technology tells of it is
// the widget's accessible name and description, and its role.
template <class Widget>
class ControlWidget : public Widget {
 public:
  ControlWidget(Control& control, QWidget* parent) : Widget(parent), control_(control) {}
  Control& control() const { return control_; }
  AccessibleRole role() const { return role_; }
  // In a group from now on (its widget becomes the parent), or out of it again (null).
  void setGroup(GroupWidget* group) { group_ = group; }

 protected:
  // Placed at a rectangle of the client area: within its group, if it has one.
  void placeWidget(int x, int y, int width, int height);
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  Control& control_;
  AccessibleRole role_ = AccessibleRole::Default;
  GroupWidget* group_ = nullptr;
};

// The widget of a group of controls (backend::createGroupPeer), what assistive technology sees as
// the group: the members' parent, covering exactly the union of their rectangles in the client
// area (it follows them as they are placed). It draws nothing, so the client area shows between
// them, and takes neither the focus nor a click: a press on it goes on to the client area.
class GroupWidget : public QWidget, public GroupPeer {
 public:
  GroupWidget(QWidget* client, std::vector<QWidget*> members, const std::string& name);
  // The members go back to the client area where they stand.
  ~GroupWidget() override;
  void setDescription(const std::string& description) override;
  // A member placed at `inClient`, a rectangle of the client area.
  void placeMember(QWidget* member, const QRect& inClient);
  // Runs as the group ends, before the members go back (they forget their group).
  void onEnd(std::function<void()> forget) { forget_.push_back(std::move(forget)); }

 private:
  std::map<QWidget*, QRect> placed_;  // each member's rectangle in the client area
  std::vector<std::function<void()>> forget_;
};

class PictureWidget : public ControlWidget<QWidget>, public ControlPeer {
 public:
  explicit PictureWidget(PictureBox& box);

  void place(int x, int y, int width, int height) override;
  void setVisible(bool visible) override;
  void setFocus() override;
  bool hasFocus() const override;
  void refresh() override;
  void setAccessibleName(const std::string& name) override;
  void setAccessibleDescription(const std::string& description) override;
  void setAccessibleRole(AccessibleRole role) override { role_ = role; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  // A picture area draws no focus mark, so a change of focus needs no repaint.
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  PictureBox& box_;
};

class ButtonWidget : public ControlWidget<QPushButton>, public ButtonPeer {
 public:
  explicit ButtonWidget(CommandButton& button);

  void place(int x, int y, int width, int height) override;
  void setVisible(bool visible) override;
  void setFocus() override;
  bool hasFocus() const override;
  void refresh() override;
  void setAccessibleName(const std::string& name) override;
  void setAccessibleDescription(const std::string& description) override;
  void setAccessibleRole(AccessibleRole role) override { role_ = role; }
  void setCaption(const std::string& caption) override;
  void setPushed(bool pushed) override;
};

class QtTimer : public TimerPeer {
 public:
  explicit QtTimer(Timer& timer);
  void start(int intervalMs) override;
  void stop() override;
  bool running() const { return timer_.isActive(); }

 private:
  QTimer timer_;
};

class QtMenuItem : public MenuItemPeer {
 public:
  QtMenuItem(MenuItem& item, FormWindow& window);
  ~QtMenuItem() override;
  void setCaption(const std::string& caption) override;

 private:
  QAction* action_;  // a child of the menu bar, removed with the item
};

}  // namespace forms::qt
