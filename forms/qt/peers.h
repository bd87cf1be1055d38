// peers.h: the Qt widgets behind the forms layer's controls.
#pragma once

#include <QAction>
#include <QColor>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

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

  ClientArea* client() const { return client_; }
  QMenuBar* menuBar();  // made on first use
  QMenuBar* existingMenuBar() const { return menuBar_; }

 protected:
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Form& form_;
  ClientArea* client_;
  QMenuBar* menuBar_ = nullptr;
};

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

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  Control& control_;
  AccessibleRole role_ = AccessibleRole::Default;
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
  QAction* action() const { return action_; }

 private:
  QAction* action_;  // a child of the menu bar, removed with the item
};

}  // namespace forms::qt
