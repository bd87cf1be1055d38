// control.h: what every control placed on a form shares: position, size, visibility, focus
// and the click and key-down events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "forms/keys.h"

namespace forms {

class Form;

// A back end's on-screen counterpart of one control. The control keeps the state; the peer
// mirrors it on screen and reports the user's input back through the control's fire* calls.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // Outer rectangle in pixels of the form's client area.
  virtual void place(int x, int y, int width, int height) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
  // The control's content changed; draw it again the next time the event loop runs.
  virtual void refresh() = 0;
};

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

  Form& Parent() const { return parent_; }
  ControlPeer& peer() const { return *peer_; }

  // Fired by the back end when the user clicks the control (left button pressed and released
  // on it; each click of a double click counts).
  std::function<void()> Click;
  // Fired by the back end for every key-down event (auto-repeat included) while the control has
  // the focus. Focus keys (Tab, Shift+Tab) move the focus instead and fire nothing. The handler
  // gets the code by reference, as a key-down handler's signature has it, but of a copy: what it
  // writes there changes nothing, neither the key the control sees nor any other handler's.
  std::function<void(KeyCode& keyCode, std::int16_t shift)> KeyDown;

  void fireClick();
  void fireKeyDown(KeyCode keyCode, std::int16_t shift);

 protected:
  Control(Form& parent, int left, int top, int width, int height);
  // Derived constructors hand over their peer once they can make it, before anything else sets
  // the control's state: from then on the control always has a peer.
  void attach(std::unique_ptr<ControlPeer> peer);
  void placePeer();  // puts the peer where the control stands

 private:
  Form& parent_;
  std::unique_ptr<ControlPeer> peer_;
  float left_, top_;
  int width_, height_;
  bool visible_ = true;
};

}  // namespace forms
