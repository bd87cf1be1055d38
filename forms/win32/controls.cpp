// controls.cpp: picture areas (drawn as the forms layer composes them), push buttons, timers and
// menu items on Win32.
#include "forms/win32/peers.h"  // windows.h, before the other Windows headers

#include <commctrl.h>

#include <algorithm>

#include "forms/backend.h"

namespace forms::win32 {

namespace {

FormWindow& windowFor(const Form& form) { return static_cast<FormWindow&>(form.peer()); }

}  // namespace

// ---- what every control's window shares

ChildBase::ChildBase(FormWindow& form, Control& control) : form_(form), control_(control) {
  form_.addChild(*this);
}

ChildBase::~ChildBase() {
  form_.removeChild(*this);
  if (!hwnd_) return;
  form_.forgetFocus(hwnd_);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

ChildBase* ChildBase::from(HWND hwnd) {
  return hwnd ? reinterpret_cast<ChildBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

void ChildBase::adopt(HWND hwnd) {
  if (!hwnd) FatalAppExitW(0, L"A control's window could not be created.");
  hwnd_ = hwnd;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SIZE ChildBase::placeWindow(int x, int y, int width, int height) {
  place_ = {x, y, x + width, y + height};
  const RECT onScreen = form_.toScreen(place_);
  const SIZE size = {onScreen.right - onScreen.left, onScreen.bottom - onScreen.top};
  SetWindowPos(hwnd_, nullptr, onScreen.left, onScreen.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return size;
}

void ChildBase::scaleChanged() {
  placeWindow(place_.left, place_.top, place_.right - place_.left, place_.bottom - place_.top);
}

void ChildBase::showWindow(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

void ChildBase::focusWindow() { SetFocus(hwnd_); }

bool ChildBase::windowHasFocus() const { return GetFocus() == hwnd_; }

LRESULT ChildBase::report(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  constexpr LPARAM WasDown = 1 << 30;  // the key was down already: auto-repeat
  handled = true;
  switch (message) {
    case WM_SETFOCUS:
      form_.rememberFocus(hwnd_);
      handled = false;
      return 0;
    case WM_KILLFOCUS:
      control_.fireFocusLost();
      handled = false;
      return 0;
    case WM_KEYDOWN:
      control_.fireKeyDown(static_cast<KeyCode>(wParam), modifiers(), (lParam & WasDown) != 0);
      return 0;
    case WM_SYSKEYDOWN:
      control_.fireKeyDown(static_cast<KeyCode>(wParam), modifiers(), (lParam & WasDown) != 0);
      handled = false;  // Alt+F4 and the menu keys keep working
      return 0;
    case WM_KEYUP: control_.fireKeyUp(static_cast<KeyCode>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a double click is a press like the first
      SetCapture(hwnd_);    // the release comes here, wherever it happens
      control_.firePress(MouseButton::Main);
      return 0;
    case WM_LBUTTONUP: {
      RECT client;
      GetClientRect(hwnd_, &client);
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      lettingGo_ = true;
      if (GetCapture() == hwnd_) ReleaseCapture();
      lettingGo_ = false;
      control_.fireRelease(MouseButton::Main, PtInRect(&client, at) != FALSE);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (!lettingGo_) control_.firePressLost();
      return 0;
    case WM_GETOBJECT:
      if (!accessibleSet_ || static_cast<LONG>(lParam) != OBJID_CLIENT) break;
      return accessibleObject(*this, wParam);
    default: break;
  }
  handled = false;
  return 0;
}

void ChildBase::nameForAccessibility(const std::string& name) {
  accessibleName_ = widen(name);
  accessibleSet_ = true;
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void ChildBase::describeForAccessibility(const std::string& description) {
  accessibleDescription_ = widen(description);
  accessibleSet_ = true;
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void ChildBase::roleForAccessibility(AccessibleRole role) {
  accessibleRole_ = role;
  accessibleSet_ = true;
}

// ---- picture areas

PictureWindow::PictureWindow(FormWindow& form, PictureBox& box)
    : ChildWindow(form, box), box_(box) {
  HWND hwnd = CreateWindowExW(0, PictureClass, L"", WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0,
                              0, 0, form.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  adopt(hwnd);
}

void PictureWindow::setAccessibleName(const std::string& name) {
  SetWindowTextW(hwnd_, widen(name).c_str());
  nameForAccessibility(name);
}

void PictureWindow::place(int x, int y, int width, int height) {
  const SIZE size = placeWindow(x, y, width, height);
  // A tile that only moves is drawn as it was; a new size is composed again.
  if (size.cx != shown_.width || size.cy != shown_.height) refresh();
}

// Composed again at the new scale, even where the size on screen happens to stay.
void PictureWindow::scaleChanged() {
  ChildBase::scaleChanged();
  refresh();
}

void PictureWindow::refresh() {
  stale_ = true;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureWindow::paint() {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (stale_ || shown_.width != client.right || shown_.height != client.bottom) {
    shown_ = box_.compose(client.right, client.bottom, form_.scale());
    stale_ = false;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  // A 32-bit top-down DIB holds 0x..RRGGBB per pixel, as Image does.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shown_.width;
  info.bmiHeader.biHeight = -shown_.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(shown_.width), static_cast<DWORD>(shown_.height),
                    0, 0, 0, static_cast<UINT>(shown_.height), shown_.pixels.data(), &info,
                    DIB_RGB_COLORS);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK PictureWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* self = static_cast<PictureWindow*>(ChildBase::from(hwnd)))
    return self->handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT PictureWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = report(message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the composed area covers every pixel
    case WM_GETDLGCODE:
      // Arrow keys and characters are the control's own: a dialog manager must not take them
      // to move the focus.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;  // no focus mark, so nothing to draw
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// ---- push buttons

ButtonWindow::ButtonWindow(FormWindow& form, CommandButton& button) : ChildWindow(form, button) {
  HWND hwnd = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                              form.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  adopt(hwnd);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form.buttonFont()), FALSE);
  SetWindowSubclass(hwnd_, subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// The caption in the dialogs' font at the new scale.
void ButtonWindow::scaleChanged() {
  ChildBase::scaleChanged();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.buttonFont()), TRUE);
}

void ButtonWindow::refresh() { InvalidateRect(hwnd_, nullptr, TRUE); }

void ButtonWindow::setCaption(const std::string& caption) {
  SetWindowTextW(hwnd_, widen(caption).c_str());
}

void ButtonWindow::setPushed(bool pushed) { SendMessageW(hwnd_, BM_SETSTATE, pushed, 0); }

// Every key is a key-down event of the button, and the forms layer decides which keys press it,
// and what the pointer's presses do: the dialog manager would move the focus on arrow keys, and
// the button press itself on Space alone and on the pointer's release. Its keys and presses reach
// it no further; it draws itself pushed as the forms layer says.
LRESULT CALLBACK ButtonWindow::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<ButtonWindow*>(data);
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, subclassProc, 1);
  bool handled = false;
  const LRESULT result = self->report(message, wParam, lParam, handled);
  return handled ? result : DefSubclassProc(hwnd, message, wParam, lParam);
}

// ---- timers

Win32Timer::Win32Timer(Timer& timer, FormWindow& form) : form_(form), id_(form.addTimer(timer)) {}

Win32Timer::~Win32Timer() { form_.removeTimer(id_); }

void Win32Timer::start(int intervalMs) {
  SetTimer(form_.hwnd(), id_, static_cast<UINT>(std::max(intervalMs, 1)), nullptr);
}

void Win32Timer::stop() { KillTimer(form_.hwnd(), id_); }

// ---- menu items

Win32MenuItem::Win32MenuItem(MenuItem& item, FormWindow& form)
    : form_(form), id_(form.addMenuItem(item)) {}

Win32MenuItem::~Win32MenuItem() { form_.removeMenuItem(id_); }

void Win32MenuItem::setCaption(const std::string& caption) {
  form_.setMenuItemCaption(id_, caption);
}

}  // namespace forms::win32

namespace forms::backend {

std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box) {
  return std::make_unique<win32::PictureWindow>(win32::windowFor(box.Parent()), box);
}
std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button) {
  return std::make_unique<win32::ButtonWindow>(win32::windowFor(button.Parent()), button);
}
std::unique_ptr<TimerPeer> createTimerPeer(Timer& timer, Form& parent) {
  return std::make_unique<win32::Win32Timer>(timer, win32::windowFor(parent));
}
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem& item, Form& parent) {
  return std::make_unique<win32::Win32MenuItem>(item, win32::windowFor(parent));
}

// Windows' screen readers read the controls of a window in order, each named; a group would need
// a window of its own around them. Its description (the board as it stands) is said with each
// shuffle's announcement instead.
std::unique_ptr<GroupPeer> createGroupPeer(const std::vector<ControlPeer*>&, const std::string&) {
  struct Ungrouped : GroupPeer {
    void setDescription(const std::string&) override {}
  };
  return std::make_unique<Ungrouped>();
}

// Windows' "Show animations in Windows" (client-area animations) off means less motion.
bool prefersReducedMotion() {
  BOOL animate = TRUE;
  return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0) && !animate;
}

}  // namespace forms::backend
