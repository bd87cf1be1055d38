// command_button.cpp: the push button's state, and the keys that press it.
#include "forms/command_button.h"

#include "forms/backend.h"
#include "forms/message_box.h"

namespace forms {

CommandButton::CommandButton(Form& parent, int left, int top, int width, int height,
                             std::string caption)
    : Control(parent, left, top, width, height), caption_(std::move(caption)) {
  auto peer = backend::createButtonPeer(*this);
  peer->setCaption(caption_);
  attach(std::move(peer));
}

void CommandButton::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  static_cast<ButtonPeer&>(peer()).setCaption(caption_);
}

void CommandButton::fireKeyDown(KeyCode keyCode, Modifiers modifiers, bool repeat) {
  if (MessageBoxUp()) return;  // no input reaches the form meanwhile
  // Pushed in before the handler runs: should the handler show a message box, the button loses
  // the focus to it, which lets go, and the key that closes the box clicks nothing.
  if (!repeat && pushedBy_ == Key::Unknown && (keyCode == Key::Space || keyCode == Key::Return)) {
    pushedBy_ = keyCode;
    showPushed();
  }
  Control::fireKeyDown(keyCode, modifiers, repeat);
}

void CommandButton::fireKeyUp(KeyCode keyCode) {
  Control::fireKeyUp(keyCode);
  if (keyCode == pushedBy_ && letGo()) fireClick();
}

void CommandButton::fireFocusLost() { letGo(); }

bool CommandButton::letGo() {
  if (pushedBy_ == Key::Unknown) return false;
  pushedBy_ = Key::Unknown;
  showPushed();
  return true;
}

// In while a key or the pointer holds it.
void CommandButton::showPushed() {
  const bool pushed = pushedBy_ != Key::Unknown || pressed();
  if (pushed == shownPushed_) return;
  shownPushed_ = pushed;
  static_cast<ButtonPeer&>(peer()).setPushed(pushed);
}

}  // namespace forms
