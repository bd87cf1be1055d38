// command_button.h: a push button with a caption. Space and Return press it, as they press a
// focused push button on every desktop: the key going down pushes it in (after its key-down
// event), the same key coming up clicks it. A key that went down elsewhere, to close a message
// box say, clicks nothing when it comes up here. Arrow keys are key-down events like any other
// and leave the focus where it is. The pointer pushes it in while the main button holds it down
// on it, and clicks it as it does any control.
#pragma once

#include <string>

#include "forms/control.h"

namespace forms {

class CommandButton : public Control {
 public:
  CommandButton(Form& parent, int left, int top, int width, int height, std::string caption);

  void SetCaption(std::string caption);

  void fireKeyDown(KeyCode keyCode, Modifiers modifiers, bool repeat = false) override;
  void fireKeyUp(KeyCode keyCode) override;
  void fireFocusLost() override;

 protected:
  void pressChanged() override { showPushed(); }

 private:
  bool letGo();  // out again if a key held it in; whether one did
  void showPushed();

  std::string caption_;
  KeyCode pushedBy_ = Key::Unknown;  // the key holding the button in, if any
  bool shownPushed_ = false;
};

}  // namespace forms
