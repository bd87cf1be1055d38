// peers.h: the Win32 windows behind the forms layer's controls.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>  // drops, the command line: after windows.h

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/picture_box.h"
#include "forms/timer.h"

namespace forms::win32 {

// UTF-8, as the program writes its texts, to the UTF-16 the Win32 API takes, and back.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// The modifier keys held while the current key message was made.
Modifiers modifiers();

// Handles one message as the application's loop does.
void dispatch(const MSG& msg);
// Handles the messages waiting in this thread's queue and returns; false if one was WM_QUIT.
bool processPendingMessages();

// Window classes of the back end, registered once by the application.
inline constexpr wchar_t FormClass[] = L"PuzzleForm";
inline constexpr wchar_t PictureClass[] = L"PuzzlePicture";
void registerWindowClasses();

// The screen scale (dpi.cpp). The program is laid out for 96 dots per inch; a window shown at
// another scale maps every position and size by dpi / 96.
inline constexpr UINT DesignDpi = 96;
UINT dpiOf(HWND hwnd);  // the window's scale, or the system's where Windows has no other
int metricForDpi(int index, UINT dpi);  // GetSystemMetrics at that scale
void adjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi);
LOGFONTW messageFontForDpi(UINT dpi);  // the font of dialogs and message boxes at that scale

class FormWindow;

// UI Automation notifications (notification.cpp): says `text` from the window `hwnd`; what the
// raising returned, E_NOTIMPL where Windows has no notifications (before Windows 10 version 1709,
// and under Wine).
HRESULT announceToAssistiveTechnology(HWND hwnd, const std::wstring& text);
bool notificationsAvailable();
// The raising itself, replaced by a test that checks what is said where Windows cannot say it;
// returns the one it replaces.
using NotificationRaiser = std::function<HRESULT(HWND hwnd, const std::wstring& text)>;
NotificationRaiser replaceNotificationRaiser(NotificationRaiser raise);

// What every control's child window shares. The pointer to it is kept in the window's
// GWLP_USERDATA.
class ChildBase {
 public:
  virtual ~ChildBase();
  ChildBase(const ChildBase&) = delete;
  ChildBase& operator=(const ChildBase&) = delete;

  HWND hwnd() const { return hwnd_; }
  static ChildBase* from(HWND hwnd);
  Control& control() const { return control_; }

  // The form's scale changed: the control takes its place and look at the new one.
  virtual void scaleChanged();

  // What assistive technology is told of the control (accessible.cpp): once any is set, the
  // window answers WM_GETOBJECT with an accessible object that says them, and the rest as
  // Windows' own object for the window does. Changes of name and description are announced.
  const std::wstring& accessibleName() const { return accessibleName_; }
  const std::wstring& accessibleDescription() const { return accessibleDescription_; }
  AccessibleRole accessibleRole() const { return accessibleRole_; }

 protected:
  ChildBase(FormWindow& form, Control& control);
  void adopt(HWND hwnd);  // the window made for this control
  // Places the window at the rectangle of the form's client area, in the program's pixels; the
  // window stands at it mapped to the form's scale. Returns the window's size on screen.
  SIZE placeWindow(int x, int y, int width, int height);
  void showWindow(bool visible);
  void focusWindow();
  bool windowHasFocus() const;
  // The messages every control's window reports alike: keys, the focus, the main button. Sets
  // `handled` when the window must not see the message itself.
  LRESULT report(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void nameForAccessibility(const std::string& name);
  void describeForAccessibility(const std::string& description);
  void roleForAccessibility(AccessibleRole role);

  FormWindow& form_;
  Control& control_;
  HWND hwnd_ = nullptr;
  RECT place_ = {0, 0, 0, 0};  // where the control stands, in the program's pixels
  bool lettingGo_ = false;     // the control itself gives up the mouse it held
  std::wstring accessibleName_, accessibleDescription_;
  AccessibleRole accessibleRole_ = AccessibleRole::Default;
  bool accessibleSet_ = false;
};

// Windows' accessible object for a control whose name, description or role the program set
// (accessible.cpp), as WM_GETOBJECT answers it.
LRESULT accessibleObject(ChildBase& child, WPARAM wParam);

// A control peer of kind Peer on a child window.
template <class Peer>
class ChildWindow : public Peer, public ChildBase {
 public:
  void place(int x, int y, int width, int height) override { placeWindow(x, y, width, height); }
  void setVisible(bool visible) override { showWindow(visible); }
  void setFocus() override { focusWindow(); }
  bool hasFocus() const override { return windowHasFocus(); }
  void setAccessibleName(const std::string& name) override { nameForAccessibility(name); }
  void setAccessibleDescription(const std::string& description) override {
    describeForAccessibility(description);
  }
  void setAccessibleRole(AccessibleRole role) override { roleForAccessibility(role); }

 protected:
  using ChildBase::ChildBase;
};

class FormWindow : public FormPeer {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  void setCaption(const std::string& caption) override;
  void setClientSize(int width, int height) override;
  void setBackColor(Color color) override;
  void setIcon(const std::vector<std::span<const unsigned char>>& pngs) override;
  void show() override;
  void close() override;
  bool isVisible() const override;
  bool isActive() const override;
  // As a UI Automation notification, where Windows has them (notification.cpp); the controls'
  // changes of name and description are announced besides, as MSAA events.
  void announce(const std::string& text) override;
  // Windows puts the keyboard in the menu bar itself, for F10 and for Alt.
  void enterMenuBar() override {}
  // Files come by drops, the command line and the program's own keys.
  void offerFiles(const std::string&, const std::vector<std::string>&) override {}

  HWND hwnd() const { return hwnd_; }
  static FormWindow* from(HWND hwnd);

  // The scale the window is shown at: device pixels to the program's pixel.
  UINT dpi() const { return dpi_; }
  double scale() const { return static_cast<double>(dpi_) / DesignDpi; }
  // A rectangle of the client area in the program's pixels, on screen (forms::toDevice).
  RECT toScreen(const RECT& design) const;
  // The font of the push buttons' captions at the window's scale.
  HFONT buttonFont() const { return buttonFont_; }

  void addChild(ChildBase& child) { children_.push_back(&child); }
  void removeChild(ChildBase& child);

  // The platform's focus key pressed in the window.
  void tab(bool backwards) { form_.fireTab(backwards); }
  // The control that had the focus last; it gets it back when the window is activated again.
  void rememberFocus(HWND child) { lastFocus_ = child; }
  void forgetFocus(HWND child) {
    if (lastFocus_ == child) lastFocus_ = nullptr;
  }

  UINT_PTR addTimer(Timer& timer);
  void removeTimer(UINT_PTR id);
  UINT addMenuItem(MenuItem& item);
  void setMenuItemCaption(UINT id, const std::string& caption);
  void removeMenuItem(UINT id);

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void activated(bool minimized);
  // Sizes the frame so that the client area below the menu bar is exactly the form's size, at
  // the window's scale.
  void fitToClientSize();
  // Takes a new scale: fonts, icons, and the controls' places and looks.
  void scaleTo(UINT dpi);
  void chooseIcons();

  Form& form_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = DesignDpi;
  HMENU menu_ = nullptr;
  HBRUSH background_ = nullptr;
  HFONT buttonFont_ = nullptr;
  std::vector<std::span<const unsigned char>> iconImages_;
  HICON icons_[2] = {nullptr, nullptr};
  std::vector<ChildBase*> children_;
  int clientWidth_ = 0, clientHeight_ = 0;
  HWND lastFocus_ = nullptr;
  std::map<UINT_PTR, Timer*> timers_;
  UINT_PTR nextTimerId_ = 1;
  std::map<UINT, MenuItem*> menuItems_;
  UINT nextMenuId_ = 100;
};

class PictureWindow : public ChildWindow<ControlPeer> {
 public:
  PictureWindow(FormWindow& form, PictureBox& box);

  // Its window text too: the name tools that read window texts find.
  void setAccessibleName(const std::string& name) override;
  void place(int x, int y, int width, int height) override;
  void refresh() override;
  void scaleChanged() override;

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint();

  PictureBox& box_;
  Image shown_;        // the area as composed
  bool stale_ = true;  // the area changed since
};

class ButtonWindow : public ChildWindow<ButtonPeer> {
 public:
  ButtonWindow(FormWindow& form, CommandButton& button);

  void refresh() override;
  void setCaption(const std::string& caption) override;
  void setPushed(bool pushed) override;
  void scaleChanged() override;
  // BN_CLICKED: a click by other means than the pointer and keys (which the forms layer has):
  // an accessibility tool's, say.
  void clicked() { control_.fireClick(); }

 private:
  static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
};

class Win32Timer : public TimerPeer {
 public:
  Win32Timer(Timer& timer, FormWindow& form);
  ~Win32Timer() override;
  void start(int intervalMs) override;
  void stop() override;

 private:
  FormWindow& form_;
  UINT_PTR id_;
};

class Win32MenuItem : public MenuItemPeer {
 public:
  Win32MenuItem(MenuItem& item, FormWindow& form);
  ~Win32MenuItem() override;
  void setCaption(const std::string& caption) override;

 private:
  FormWindow& form_;
  UINT id_;
};

}  // namespace forms::win32
