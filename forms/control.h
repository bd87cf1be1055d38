// control.h: what every control placed on a form shares: position, size, visibility, focus,
// and the click and key-down events, with the rule of what makes a click.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "forms/keys.h"

namespace forms {

class Form;
class ControlPeer;

enum class MouseButton { Main, Other };  // the main button is the left one, or a touch

// What kind of thing assistive technology says a control is.
enum class AccessibleRole { Default, Graphic, PushButton };

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Left and Top are the control's record of where it stands, kept exactly as set (whole
  // numbers in this program); the screen shows them rounded to whole pixels.
  float Left() const { return left_; }
  float Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Visible() const { return visible_; }
  void SetLeft(float left);
  void SetTop(float top);
  virtual void SetWidth(int width);
  virtual void SetHeight(int height);
  void SetVisible(bool visible);

  void SetFocus();
  bool HasFocus() const;

  // What assistive technology (a screen reader) tells of the control, never drawn: its name, a
  // description, and its kind (by default the platform's for the control: a push button is a
  // button named by its caption). A change is announced as the platform announces one.
  void SetAccessibleName(std::string name);
  void SetAccessibleDescription(std::string description);
  void SetAccessibleRole(AccessibleRole role);

  Form& Parent() const { return parent_; }
  ControlPeer& peer() const { return *peer_; }

  // Fired when the user clicks the control: the main button pressed on it and released on it,
  // with nothing taking the pointer away between. Each click of a double click counts.
  std::function<void()> Click;
  // Fired for every key-down event (auto-repeat included) while the control has the focus.
  // Focus keys (Tab, Shift+Tab) move the focus instead and fire nothing. The handler gets the
  // code by reference, as a key-down handler's signature has it, but of a copy: what it writes
  // there changes nothing, neither the key the control sees nor any other handler's.
  std::function<void(KeyCode& keyCode, std::int16_t shift)> KeyDown;

  // ---- what the back end reports (backend.h). While a message box is up, the user's input
  // reaches no handler (MessageBoxUp): presses, releases, keys and clicks are dropped.
  // A mouse button (or a touch) went down on the control. The main one gives it the focus.
  void firePress(MouseButton button);
  // It came up again; `over` whether the pointer was on the control then.
  void fireRelease(MouseButton button, bool over);
  // The platform took the pointer away while a button was down: no click comes of it.
  void firePressLost();
  // A key went down, or came up, while the control had the focus.
  virtual void fireKeyDown(KeyCode keyCode, Modifiers modifiers, bool repeat = false);
  virtual void fireKeyUp(KeyCode keyCode);
  // The focus left the control.
  virtual void fireFocusLost() {}
  // Clicked by other means than a pointer: an accessibility tool's action, a browser's own click.
  void fireClick();

 protected:
  Control(Form& parent, int left, int top, int width, int height);
  // The main button is down on the control, or not, from now on; before a click fires.
  bool pressed() const { return pressed_; }
  virtual void pressChanged() {}
  // Derived constructors hand over their peer once they can make it, before anything else sets
  // the control's state: from then on the control always has a peer.
  void attach(std::unique_ptr<ControlPeer> peer);

 private:
  void placePeer();  // puts the peer where the control stands

  Form& parent_;
  std::unique_ptr<ControlPeer> peer_;
  float left_, top_;
  int width_, height_;
  bool visible_ = true;
  bool pressed_ = false;  // the main button went down here and has not come up yet
  std::string accessibleName_, accessibleDescription_;  // as last told to the peer
  AccessibleRole accessibleRole_ = AccessibleRole::Default;
};

}  // namespace forms
