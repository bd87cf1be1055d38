// message_box.cpp: modal message boxes on Win32.
#include "forms/win32/peers.h"  // windows.h first

#include "forms/backend.h"

namespace forms::backend {

void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title,
                    MessageIcon icon) {
  static constexpr PerIcon<UINT> icons = {.none = 0,
                                          .critical = MB_ICONHAND,
                                          .question = MB_ICONQUESTION,
                                          .exclamation = MB_ICONEXCLAMATION,
                                          .information = MB_ICONASTERISK};
  // Owned by the form: the box disables it until it closes, so no key, click or menu choice
  // reaches it meanwhile, while its timers keep running. With no form on screen, the box blocks
  // the whole thread instead.
  HWND window = owner ? static_cast<const win32::FormWindow&>(owner->peer()).hwnd() : nullptr;
  UINT flags = icons[icon] | MB_OK;
  if (!window) flags |= MB_TASKMODAL;
  MessageBoxW(window, win32::widen(prompt).c_str(), win32::widen(title).c_str(), flags);
}

}  // namespace forms::backend
