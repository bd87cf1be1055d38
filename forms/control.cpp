// control.cpp: the toolkit-neutral half of every control: its state, and what makes a click.
#include "forms/control.h"

#include <cmath>

#include "forms/backend.h"
#include "forms/form.h"
#include "forms/message_box.h"

namespace forms {

Control::Control(Form& parent, int left, int top, int width, int height)
    : parent_(parent),
      left_(static_cast<float>(left)),
      top_(static_cast<float>(top)),
      width_(width),
      height_(height) {
  // The form stores just the address, appending it to its tab order, so creation order is the
  // default. peer_ stays null until the derived constructor calls attach.
  parent_.registerControl(*this);
}

// The form holds bare pointers, so a destroyed control has to leave its list, or the next Tab
// would walk over a dangling one. The form must therefore outlive its controls.
Control::~Control() { parent_.unregisterControl(*this); }

void Control::attach(std::unique_ptr<ControlPeer> peer) {
  peer_ = std::move(peer);
  placePeer();
  peer_->setVisible(visible_);
}

// left_ and top_ stay unrounded, so small moves add up: from 10, two steps of 0.25 give 10.25,
// placed at 10, then 10.5, placed at 11.
void Control::placePeer() {
  peer_->place(static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)), width_,
               height_);
}

void Control::SetLeft(float left) {
  if (left == left_) return;
  left_ = left;
  placePeer();
}

void Control::SetTop(float top) {
  if (top == top_) return;
  top_ = top;
  placePeer();
}

void Control::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  placePeer();
}

void Control::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  placePeer();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  peer_->setVisible(visible);
}

void Control::SetAccessibleName(std::string name) {
  if (name == accessibleName_) return;
  accessibleName_ = std::move(name);
  peer_->setAccessibleName(accessibleName_);
}

void Control::SetAccessibleDescription(std::string description) {
  if (description == accessibleDescription_) return;
  accessibleDescription_ = std::move(description);
  peer_->setAccessibleDescription(accessibleDescription_);
}

void Control::SetAccessibleRole(AccessibleRole role) {
  if (role == accessibleRole_) return;
  accessibleRole_ = role;
  peer_->setAccessibleRole(role);
}

void Control::SetFocus() { peer_->setFocus(); }

bool Control::HasFocus() const { return peer_->hasFocus(); }

void Control::firePress(MouseButton button) {
  if (button != MouseButton::Main || MessageBoxUp()) return;
  if (!HasFocus()) SetFocus();
  pressed_ = true;
  pressChanged();
}

void Control::fireRelease(MouseButton button, bool over) {
  if (button != MouseButton::Main || !pressed_) return;
  // Cleared before the click, so the handler finds the button already out, and a second release
  // without a press does nothing.
  pressed_ = false;
  pressChanged();
  if (over) fireClick();  // not while a box is up: it came after the press
}

void Control::firePressLost() {
  if (!pressed_) return;
  pressed_ = false;
  pressChanged();
}

void Control::fireClick() {
  if (Click && !MessageBoxUp()) Click();
}

void Control::fireKeyDown(KeyCode keyCode, Modifiers modifiers, bool repeat) {
  if (MessageBoxUp()) return;
  // The form hears of the key first, so that it notes the number of boxes shown before the handler
  // can add one; keyWentUp compares the counts and leaves the menu bar alone if they differ.
  parent_.keyWentDown(keyCode, modifiers, repeat);
  if (KeyDown) KeyDown(keyCode, ShiftState(modifiers));
}

void Control::fireKeyUp(KeyCode keyCode) { parent_.keyWentUp(keyCode); }

}  // namespace forms
