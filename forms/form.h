// form.h: a top-level window with a caption, a fixed client area below its menu bar, and the
// controls placed on it. Programs derive their window from Form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/image.h"
#include "forms/keys.h"

namespace forms {

class Control;
class ControlPeer;

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void setCaption(const std::string& caption) = 0;
  // Size of the client area, not counting the menu bar or the frame. The window cannot be resized.
  virtual void setClientSize(int width, int height) = 0;
  virtual void setBackColor(Color color) = 0;
  // The window's icon, as PNG files of several sizes; the desktop picks the size it shows.
  virtual void setIcon(const std::vector<std::span<const unsigned char>>& pngs) = 0;
  // Focus order for Tab; Shift+Tab walks it backwards; both wrap. Hidden controls are passed over.
  virtual void setTabOrder(const std::vector<ControlPeer*>& order) = 0;
  virtual void show() = 0;
  virtual void close() = 0;
  virtual bool isVisible() const = 0;
};

class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color);
  void SetIcon(const std::vector<std::span<const unsigned char>>& pngs) { peer_->setIcon(pngs); }

  // Controls in the order Tab visits them, replacing the default order of creation.
  void SetTabOrder(std::vector<Control*> order);

  // Loads the form the first time (Load fires, before anything is on screen), then shows it.
  // The focus goes to the first control in tab order that can take it.
  void Show();
  void Close();
  bool Visible() const;

  // The program's current form, which message boxes belong to: its active form while that is on
  // screen, else the form shown last that still is; null once no form is on screen.
  static Form* current();

  // Fires once, before the form is first shown.
  std::function<void()> Load;
  // Fires when the form becomes the program's active form: when it is first activated, and
  // later only if another form of the program was active in between. Message boxes and other
  // programs taking the activation do not count.
  std::function<void()> Activate;
  // Fires for a key-down event while none of the form's controls has the focus. As for a
  // control's KeyDown, writing to the code changes nothing.
  std::function<void(KeyCode& keyCode, std::int16_t shift)> KeyDown;

  FormPeer& peer() const { return *peer_; }

  // Back end notifications.
  void fireActivated();  // the window system made this window active
  void fireKeyDown(KeyCode keyCode, std::int16_t shift);

  // Called by controls as they are made and destroyed.
  void registerControl(Control& control);
  void unregisterControl(Control& control);

 private:
  std::unique_ptr<FormPeer> peer_;
  std::vector<Control*> controls_;
  std::string caption_;
  int clientWidth_ = 0, clientHeight_ = 0;
  Color backColor_ = 0xF0F0F0;
  bool loaded_ = false;
  bool shownOnce_ = false;
};

}  // namespace forms
