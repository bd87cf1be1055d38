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
#include "forms/picture_file.h"

namespace forms {

class Control;
class FormPeer;

class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  void SetCaption(std::string caption);
  void SetClientSize(int width, int height);
  void SetBackColor(Color color);
  void SetIcon(const std::vector<std::span<const unsigned char>>& pngs);

  // Controls in the order Tab visits them, replacing the default order of creation.
  void SetTabOrder(std::vector<Control*> order);

  // Says `text` to assistive technology, politely: after what it is saying, without moving the
  // focus. Where the platform announces the controls' changes itself, they say it already.
  void Announce(const std::string& text);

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
  // programs taking the activation do not count. It fires once the platform's activation is
  // over, and only if the form is still active then, so that it may show message boxes.
  std::function<void()> Activate;
  // Fires for a key-down event while none of the form's controls has the focus. As for a
  // control's KeyDown, writing to the code changes nothing.
  std::function<void(KeyCode& keyCode, std::int16_t shift)> KeyDown;
  // Fires for a file the player dropped on the form (the first, if several were dropped).
  std::function<void(const FileIn& file)> FileDropped;
  // Where the platform has no other way to hand the form a file, a control beside the window
  // (FormPeer::offerFiles), labelled `label`, chooses one of `patterns` for FileDropped.
  void OfferFiles(const std::string& label, const std::vector<std::string>& patterns);

  FormPeer& peer() const { return *peer_; }

  // ---- what the back end reports (backend.h)
  void fireActivated();  // the platform made this window active
  // A key went down, or came up, while none of the form's controls had the focus.
  void fireKeyDown(KeyCode keyCode, Modifiers modifiers);
  void fireKeyUp(KeyCode keyCode);
  // The platform's focus key: Tab, or Shift+Tab backwards. The focus moves to the next visible
  // control in tab order after the one that has it, wrapping around; from none, to the first
  // (the last, backwards).
  void fireTab(bool backwards);
  // Files were dropped on the window: the first is the form's FileDropped's, unless a message
  // box or dialog is up.
  void fireFilesDropped(const std::vector<FileIn>& files);

  // Called by controls as they are made and destroyed.
  void registerControl(Control& control);
  void unregisterControl(Control& control);
  // Keys going down and up on the form or on any of its controls, as their reports pass them on:
  // F10, or Alt let go with no other key since it went down, puts the keyboard in the menu bar
  // once it comes up (FormPeer::enterMenuBar), as on a Windows desktop, unless a message box
  // came up meanwhile (the key's own handler may show one). Neither key stops being a key of the
  // form's: its handlers get it first.
  void keyWentDown(KeyCode keyCode, Modifiers modifiers, bool repeat);
  void keyWentUp(KeyCode keyCode);

 private:
  void becameActive();

  std::unique_ptr<FormPeer> peer_;
  std::vector<Control*> controls_;  // in tab order
  std::string caption_;
  Color backColor_ = SystemFaceColor;
  bool loaded_ = false;
  bool shownOnce_ = false;
  KeyCode menuKey_ = Key::Unknown;  // F10 or Alt, down alone, while it is
  int boxesAtMenuKey_ = 0;          // message boxes shown by then
  std::shared_ptr<Form*> self_;  // tasks posted for the form hold it weakly: gone, they do nothing
};

}  // namespace forms
