// message_box.cpp: modal message boxes on Win32.
#include "forms/win32/peers.h"  // windows.h first

#include <commdlg.h>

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

// The system's open dialog, owned by the form (which it disables meanwhile).
std::optional<FileIn> chooseFileToOpen(const Form* owner, const std::string& title,
                                       const std::string& filterName,
                                       const std::vector<std::string>& patterns) {
  std::wstring filter = win32::widen(filterName);
  filter.push_back(L'\0');
  for (std::size_t i = 0; i < patterns.size(); ++i)
    filter += (i ? L";" : L"") + win32::widen(patterns[i]);
  filter.push_back(L'\0');  // the list ends with an empty name
  const std::wstring caption = win32::widen(title);
  std::wstring path(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner ? static_cast<const win32::FormWindow&>(owner->peer()).hwnd() : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = caption.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  path.resize(wcslen(path.c_str()));
  return FileIn::AtPath(win32::narrow(path));
}

}  // namespace forms::backend
