// command_button.cpp: the push button's state.
#include "forms/command_button.h"

#include "forms/backend.h"

namespace forms {

CommandButton::CommandButton(Form& parent, int left, int top, int width, int height,
                             std::string caption)
    : Control(parent, left, top, width, height), caption_(std::move(caption)) {
  auto peer = backend::createButtonPeer(*this);
  peer->setCaption(caption_);
  attach(std::move(peer));
}

void CommandButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  static_cast<ButtonPeer&>(peer()).setCaption(caption_);
}

void CommandButton::fireButtonKeyDown(KeyCode keyCode, std::int16_t shift, bool repeat) {
  // Pushed in before the handler runs: should the handler show a message box, the button loses
  // the focus to it, which lets go, and the key that closes the box clicks nothing.
  if (!repeat && pushedBy_ == Key::Unknown && (keyCode == Key::Space || keyCode == Key::Return)) {
    pushedBy_ = keyCode;
    static_cast<ButtonPeer&>(peer()).setPushed(true);
  }
  fireKeyDown(keyCode, shift);
}

void CommandButton::fireKeyUp(KeyCode keyCode) {
  if (keyCode == pushedBy_ && letGo()) fireClick();
}

void CommandButton::fireFocusLost() { letGo(); }

bool CommandButton::letGo() {
  if (pushedBy_ == Key::Unknown) return false;
  pushedBy_ = Key::Unknown;
  static_cast<ButtonPeer&>(peer()).setPushed(false);
  return true;
}

}  // namespace forms
