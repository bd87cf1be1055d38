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

}  // namespace forms
