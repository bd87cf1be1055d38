// application.cpp: the message loop, and JPEG decoding with the Windows Imaging Component.
#include "forms/win32/peers.h"  // windows.h, before the other Windows headers

#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>

#include "forms/application.h"
#include "forms/backend.h"
#include "forms/fonts.h"

namespace forms {

struct Application::Impl {};

Application::Application(int&, char**) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Application::~Application() = default;

// Windows draws the program's texts itself, in its controls, menus and message boxes, with the
// system's fonts and the Japanese fonts it links them to: nothing to add.
void AddFallbackFont(std::span<const unsigned char>) {}

int Application::Run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) win32::dispatch(msg);
  return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

void win32::dispatch(const MSG& msg) {
  // Tab and Shift+Tab move the focus through the form's controls in tab order; the controls
  // never see them.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0) {
    if (auto* form = FormWindow::from(GetAncestor(msg.hwnd, GA_ROOT))) {
      form->tab(GetKeyState(VK_SHIFT) < 0);
      return;
    }
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

bool win32::processPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    dispatch(msg);
  }
  return true;
}

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T** out() { return &p; }
};

[[noreturn]] void undecodable() {
  FatalAppExitW(0, L"The stored photograph could not be decoded.");
  ExitProcess(1);  // not reached: FatalAppExit ends the program
}

void check(HRESULT hr) {
  if (FAILED(hr)) undecodable();
}

}  // namespace

// May run on any thread: it joins the multithreaded COM apartment for the time it needs.
std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::shared_ptr<Image> image;
  {
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())));
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(stream.out()));
    check(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())));
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.p, &GUID_ContainerFormatJpeg,
                                           WICDecodeMetadataCacheOnDemand, decoder.out()));
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.out()));
    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(converter.out()));
    // 32bppBGR is B, G, R, unused in memory: 0x..RRGGBB as a 32-bit word, as Image keeps it.
    check(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom));
    UINT width = 0, height = 0;
    check(converter->GetSize(&width, &height));
    if (width == 0 || height == 0 || width > 16384 || height > 16384) undecodable();
    image = std::make_shared<Image>(static_cast<int>(width), static_cast<int>(height));
    check(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                reinterpret_cast<BYTE*>(image->pixels.data())));
    for (auto& p : image->pixels) p |= 0xFF000000u;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return image;
}

}  // namespace forms
