// command_button.h: a push button with a caption. Space clicks it; arrow keys are key-down events
// like any other and leave the focus where it is.
#pragma once

#include <string>

#include "forms/control.h"

namespace forms {

class ButtonPeer : public ControlPeer {
 public:
  virtual void setCaption(const std::string& caption) = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& parent, int left, int top, int width, int height, std::string caption);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

}  // namespace forms
