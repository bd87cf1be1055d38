// command_button.h: a push button with a caption. Space and Return press it, as they press a
// focused push button on every desktop: the key going down pushes it in (after its key-down
// event), the same key coming up clicks it. A key that went down elsewhere, to close a message
// box say, clicks nothing when it comes up here. Arrow keys are key-down events like any other
// and leave the focus where it is.
#pragma once

#include <string>

#include "forms/control.h"

namespace forms {

class ButtonPeer : public ControlPeer {
 public:
  virtual void setCaption(const std::string& caption) = 0;
  // Shows the button pushed in, as a key holds it, or out again.
  virtual void setPushed(bool pushed) = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& parent, int left, int top, int width, int height, std::string caption);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Back end notifications while the button has the focus: every key going down (`repeat` for
  // the keyboard's auto-repeat) and coming up, and the focus leaving it. Key-down events reach
  // the button here, not through Control::fireKeyDown.
  void fireButtonKeyDown(KeyCode keyCode, std::int16_t shift, bool repeat);
  void fireKeyUp(KeyCode keyCode);
  void fireFocusLost();

 private:
  bool letGo();  // out again if a key held it in; whether one did

  std::string caption_;
  KeyCode pushedBy_ = Key::Unknown;  // the key holding the button in, if any
};

}  // namespace forms
