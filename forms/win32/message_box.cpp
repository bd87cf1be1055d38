// message_box.cpp: modal message boxes on Win32.
#include "forms/message_box.h"

#include "forms/win32/peers.h"

namespace forms {

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  // Owned by the program's form: the box disables it until it closes, so no key, click or menu
  // choice reaches it meanwhile, while its timers keep running. With no form on screen, the box
  // blocks the whole thread instead.
  auto* owner = win32::FormWindow::current();
  UINT flags = static_cast<UINT>(style & 0x70) | MB_OK;
  if (!owner) flags |= MB_TASKMODAL;
  MessageBoxW(owner ? owner->hwnd() : nullptr, win32::widen(prompt).c_str(),
              win32::widen(title).c_str(), flags);
  return MsgBoxResultOk;
}

}  // namespace forms
