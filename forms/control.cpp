// control.cpp: the toolkit-neutral half of every control.
#include "forms/control.h"

#include <cmath>

#include "forms/form.h"

namespace forms {

Control::Control(Form& parent, int left, int top, int width, int height)
    : parent_(parent), left_(static_cast<float>(left)), top_(static_cast<float>(top)),
      width_(width), height_(height) {
  parent_.registerControl(*this);
}

Control::~Control() { parent_.unregisterControl(*this); }

void Control::attach(std::unique_ptr<ControlPeer> peer) {
  peer_ = std::move(peer);
  placePeer();
  peer_->setVisible(visible_);
}

void Control::placePeer() {
  peer_->place(static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)), width_,
               height_);
}

void Control::SetLeft(float left) {
  left_ = left;
  placePeer();
}

void Control::SetTop(float top) {
  top_ = top;
  placePeer();
}

void Control::SetWidth(int width) {
  width_ = width;
  placePeer();
}

void Control::SetHeight(int height) {
  height_ = height;
  placePeer();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  peer_->setVisible(visible);
}

void Control::SetFocus() { peer_->setFocus(); }

bool Control::HasFocus() const { return peer_->hasFocus(); }

void Control::fireClick() {
  if (Click) Click();
}

void Control::fireKeyDown(KeyCode keyCode, std::int16_t shift) {
  if (KeyDown) KeyDown(keyCode, shift);
}

}  // namespace forms
