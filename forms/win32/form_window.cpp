// form_window.cpp: a form as a top-level Win32 window: caption, menu bar, fixed client area,
// tab order, activation, timers and menu commands.
#include <algorithm>
#include <cmath>

#include "forms/backend.h"
#include "forms/device.h"
#include "forms/win32/peers.h"

namespace forms::win32 {

namespace {

constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_WINDOWEDGE;

COLORREF toColorRef(Color c) { return static_cast<COLORREF>(c & 0xFFFFFF); }  // both 0x00BBGGRR

// Width and height of an icon image, as an icon resource holds it: a PNG file, or a bitmap
// (BITMAPINFOHEADER, its height counting the mask too); 0 x 0 if it is neither.
SIZE iconImageSize(std::span<const unsigned char> image) {
  auto be = [&](std::size_t at) {
    return image[at] << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3];
  };
  auto le = [&](std::size_t at) {
    return image[at + 3] << 24 | image[at + 2] << 16 | image[at + 1] << 8 | image[at];
  };
  if (image.size() >= 24 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G')
    return {be(16), be(20)};
  if (image.size() >= 40 && le(0) == 40) return {le(4), le(8) / 2};
  return {0, 0};
}

}  // namespace

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

Modifiers modifiers() {
  return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

FormWindow::FormWindow(Form& form) : form_(form) {
  registerWindowClasses();
  background_ = CreateSolidBrush(toColorRef(SystemFaceColor));  // until the form sets its own
  hwnd_ = CreateWindowExW(FormExStyle, FormClass, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                          this);
  if (!hwnd_) FatalAppExitW(0, L"The window could not be created.");
  DragAcceptFiles(hwnd_, TRUE);  // files dropped from Explorer: WM_DROPFILES
  dpi_ = dpiOf(hwnd_);
  const LOGFONTW font = messageFontForDpi(dpi_);
  buttonFont_ = CreateFontIndirectW(&font);
}

FormWindow::~FormWindow() {
  for (const auto& [id, timer] : timers_) KillTimer(hwnd_, id);
  // From here on the window's messages no longer reach this object.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);  // destroys the menu with it
  DeleteObject(background_);
  DeleteObject(buttonFont_);
  for (HICON icon : icons_)
    if (icon) DestroyIcon(icon);
}

FormWindow* FormWindow::from(HWND hwnd) {
  wchar_t name[32];
  if (!hwnd || !GetClassNameW(hwnd, name, 32) || std::wstring_view(name) != FormClass)
    return nullptr;
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void FormWindow::setCaption(const std::string& caption) {
  SetWindowTextW(hwnd_, widen(caption).c_str());
}

void FormWindow::setClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  fitToClientSize();
}

RECT FormWindow::toScreen(const RECT& design) const {
  const DeviceRect r = toDevice(design.left, design.top, design.right - design.left,
                                design.bottom - design.top, scale());
  return {r.left, r.top, r.right, r.bottom};
}

void FormWindow::removeChild(ChildBase& child) {
  children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

void FormWindow::fitToClientSize() {
  const RECT wanted = toScreen({0, 0, clientWidth_, clientHeight_});
  RECT frame = wanted;
  adjustWindowRectForDpi(frame, FormStyle, menu_ != nullptr, FormExStyle, dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps, or a frame drawn differently from what AdjustWindowRectEx assumes,
  // leaves the client area off by some pixels: correct by what is measured.
  RECT client;
  GetClientRect(hwnd_, &client);
  const int dw = wanted.right - (client.right - client.left);
  const int dh = wanted.bottom - (client.bottom - client.top);
  if (dw != 0 || dh != 0) {
    RECT window;
    GetWindowRect(hwnd_, &window);
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dw,
                 window.bottom - window.top + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormWindow::setBackColor(Color color) {
  HBRUSH old = background_;
  background_ = CreateSolidBrush(toColorRef(color));
  DeleteObject(old);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormWindow::setIcon(const std::vector<std::span<const unsigned char>>& images) {
  iconImages_ = images;
  chooseIcons();
}

// The small icon for the caption and task bar, the big one for Alt+Tab, each the image closest
// to its size at the window's scale, made into an icon as Windows makes one from an icon
// resource.
void FormWindow::chooseIcons() {
  const int wanted[2] = {metricForDpi(SM_CXSMICON, dpi_), metricForDpi(SM_CXICON, dpi_)};
  for (int which = 0; which < 2; ++which) {
    const std::span<const unsigned char>* best = nullptr;
    SIZE bestSize = {0, 0};
    for (const auto& image : iconImages_) {
      const SIZE size = iconImageSize(image);
      if (size.cx > 0 &&
          (!best || std::abs(size.cx - wanted[which]) < std::abs(bestSize.cx - wanted[which]))) {
        best = &image;
        bestSize = size;
      }
    }
    if (!best) continue;
    HICON icon =
        CreateIconFromResourceEx(const_cast<PBYTE>(best->data()), static_cast<DWORD>(best->size()),
                                 TRUE, 0x00030000, bestSize.cx, bestSize.cy, LR_DEFAULTCOLOR);
    if (!icon) continue;
    SendMessageW(hwnd_, WM_SETICON, which == 0 ? ICON_SMALL : ICON_BIG,
                 reinterpret_cast<LPARAM>(icon));
    if (icons_[which]) DestroyIcon(icons_[which]);
    icons_[which] = icon;
  }
}

void FormWindow::scaleTo(UINT dpi) {
  dpi_ = dpi;
  const LOGFONTW font = messageFontForDpi(dpi_);
  HFONT old = buttonFont_;
  buttonFont_ = CreateFontIndirectW(&font);
  for (ChildBase* child : children_) child->scaleChanged();
  DeleteObject(old);
  chooseIcons();
}

void FormWindow::show() {
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
}

void FormWindow::close() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

bool FormWindow::isVisible() const { return IsWindowVisible(hwnd_) != FALSE; }

bool FormWindow::isActive() const { return GetActiveWindow() == hwnd_; }

UINT_PTR FormWindow::addTimer(Timer& timer) {
  const UINT_PTR id = nextTimerId_++;
  timers_[id] = &timer;
  return id;
}

void FormWindow::announce(const std::string& text) {
  announceToAssistiveTechnology(hwnd_, widen(text));
}

void FormWindow::removeTimer(UINT_PTR id) {
  KillTimer(hwnd_, id);
  timers_.erase(id);
}

UINT FormWindow::addMenuItem(MenuItem& item) {
  const UINT id = nextMenuId_++;
  menuItems_[id] = &item;
  const bool first = menu_ == nullptr;
  if (first) menu_ = CreateMenu();
  AppendMenuW(menu_, MF_STRING, id, L"");
  if (first) SetMenu(hwnd_, menu_);
  DrawMenuBar(hwnd_);
  fitToClientSize();
  return id;
}

void FormWindow::setMenuItemCaption(UINT id, const std::string& caption) {
  ModifyMenuW(menu_, id, MF_BYCOMMAND | MF_STRING, id, widen(caption).c_str());
  DrawMenuBar(hwnd_);
  fitToClientSize();
}

void FormWindow::removeMenuItem(UINT id) {
  menuItems_.erase(id);
  if (!IsWindow(hwnd_)) return;
  DeleteMenu(menu_, id, MF_BYCOMMAND);
  DrawMenuBar(hwnd_);
}

void FormWindow::activated(bool minimized) {
  // Give the focus back to the control that had it, as a dialog does; without this the window
  // itself would take it, and the keys would go to the form instead of the control.
  if (!minimized) {
    if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_))
      SetFocus(lastFocus_);
    else if (HWND focus = GetFocus(); !focus || !IsChild(hwnd_, focus))
      SetFocus(hwnd_);
  }
  form_.fireActivated();
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  if (auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
    return self->handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) activated(HIWORD(wParam) != 0);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Reaches the window only while none of its controls has the focus.
      form_.fireKeyDown(static_cast<KeyCode>(wParam), modifiers());
      if (message == WM_SYSKEYDOWN) break;  // Alt+F4, F10 and the menu keys keep working
      return 0;
    case WM_COMMAND:
      if (lParam != 0) {
        if (HIWORD(wParam) == BN_CLICKED)
          if (auto* button =
                  dynamic_cast<ButtonWindow*>(ChildBase::from(reinterpret_cast<HWND>(lParam))))
            button->clicked();
        return 0;
      }
      if (auto it = menuItems_.find(LOWORD(wParam)); it != menuItems_.end())
        it->second->fireClick();
      return 0;
    case WM_TIMER:
      if (auto it = timers_.find(wParam); it != timers_.end()) it->second->fireTick();
      return 0;
    case WM_DROPFILES: {
      auto* drop = reinterpret_cast<HDROP>(wParam);
      std::vector<FileIn> files;
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        files.push_back(FileIn::AtPath(narrow(path)));
      }
      DragFinish(drop);
      form_.fireFilesDropped(files);
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another scale: the suggested rectangle, then everything laid out
      // again at the new scale, the client area exactly the form's size there.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      scaleTo(HIWORD(wParam));
      fitToClientSize();
      return 0;
    }
    case WM_CLOSE:
      // Hidden, not destroyed: the form and its controls live on until the program ends them.
      ShowWindow(hwnd_, SW_HIDE);
      if (!Form::current()) PostQuitMessage(0);  // the program's last form on screen
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void registerWindowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  auto add = [](const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
  };
  add(FormClass, FormWindow::windowProc);
  add(PictureClass, PictureWindow::windowProc);  // no CS_DBLCLKS: a double click is two clicks
}

}  // namespace forms::win32

namespace forms::backend {
std::unique_ptr<FormPeer> createFormPeer(Form& form) {
  return std::make_unique<win32::FormWindow>(form);
}
}  // namespace forms::backend
