// dpi.cpp: the screen scale a window is shown at, on every Windows from 7 on: the per-monitor
// functions of Windows 10 where they exist, the system's one scale before that.
#include "forms/win32/peers.h"

namespace forms::win32 {

namespace {

// A function of user32.dll that older Windows lack, or null there.
template <class Function>
Function fromUser32(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

UINT systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : DesignDpi;
}

}  // namespace

UINT dpiOf(HWND hwnd) {
  static const auto forWindow = fromUser32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (forWindow && hwnd)
    if (const UINT dpi = forWindow(hwnd)) return dpi;
  return systemDpi();
}

int metricForDpi(int index, UINT dpi) {
  static const auto forDpi = fromUser32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  if (forDpi) return forDpi(index, dpi);
  return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

void adjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  static const auto forDpi =
      fromUser32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  if (!forDpi || !forDpi(&rect, style, menu, exStyle, dpi))
    AdjustWindowRectEx(&rect, style, menu, exStyle);
}

LOGFONTW messageFontForDpi(UINT dpi) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  static const auto forDpi =
      fromUser32<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
  if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
    return metrics.lfMessageFont;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  metrics.lfMessageFont.lfHeight =
      MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
  return metrics.lfMessageFont;
}

}  // namespace forms::win32
