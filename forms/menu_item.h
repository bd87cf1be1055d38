// menu_item.h: a top-level item of the form's menu bar, with no sub-items: choosing it fires Click.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace forms {

class Form;
class MenuItemPeer;

class MenuItem {
 public:
  MenuItem(Form& parent, std::string caption);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  void SetCaption(std::string caption);

  std::function<void()> Click;
  void fireClick();  // the back end's report: the user chose the item

  MenuItemPeer& peer() const { return *peer_; }

 private:
  std::string caption_;
  std::unique_ptr<MenuItemPeer> peer_;
};

}  // namespace forms
