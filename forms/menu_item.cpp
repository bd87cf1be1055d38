// menu_item.cpp: the menu item's state.
#include "forms/menu_item.h"

#include "forms/backend.h"
#include "forms/message_box.h"

namespace forms {

MenuItem::MenuItem(Form& parent, std::string caption)
    : caption_(std::move(caption)), peer_(backend::createMenuItemPeer(*this, parent)) {
  peer_->setCaption(caption_);
}

// Defined here because deleting the peer needs its complete type, which the header only
// forward-declares.
MenuItem::~MenuItem() = default;

void MenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  peer_->setCaption(caption_);
}

void MenuItem::fireClick() {
  // A choice made while a message box or file dialog is up is dropped, not deferred.
  if (Click && !MessageBoxUp()) Click();
}

}  // namespace forms
