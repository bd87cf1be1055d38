// application.cpp: the message loop, the platform's JPEG decoder (the Windows Imaging Component)
// and its report of a fault.
#include "forms/win32/peers.h"  // windows.h, before the other Windows headers

#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <deque>
#include <functional>

#include "forms/backend.h"

namespace forms {

namespace {

HRESULT com = E_FAIL;  // the user-interface thread's COM apartment, where accessible objects live

// Tasks posted to the user-interface thread, run one a message of a window that only takes
// messages: message boxes' loops pass those on too.
constexpr wchar_t PostedClass[] = L"PuzzlePosted";
constexpr UINT WM_RUN_POSTED = WM_APP + 1;
std::deque<std::function<void()>> posted;

LRESULT CALLBACK runPosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_RUN_POSTED || posted.empty()) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto task = std::move(posted.front());
  posted.pop_front();
  task();
  return 0;
}

HWND postWindow() {
  static const HWND window = [] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = runPosted;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = PostedClass;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, PostedClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }();
  return window;
}

}  // namespace

void backend::startApplication(int&, char**) {
  com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

void backend::endApplication() {
  if (SUCCEEDED(com)) CoUninitialize();
}

// Windows draws the program's texts itself, in its controls, menus and message boxes, with the
// system's fonts and the Japanese fonts it links them to: nothing to add.
void backend::addFallbackFont(std::span<const unsigned char>) {}

// Windows finds the program's name and icon in its .exe. An id of its own (an AppUserModelID)
// would part its task bar button from the shortcuts made to it.
void backend::setDesktopId(const std::string&) {}

int backend::run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) win32::dispatch(msg);
  return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

void backend::post(std::function<void()> task) {
  posted.push_back(std::move(task));
  PostMessageW(postWindow(), WM_RUN_POSTED, 0, 0);
}

void win32::dispatch(const MSG& msg) {
  // Tab and Shift+Tab are the form's focus keys, whichever control has the focus: the forms
  // layer walks the tab order, and the controls never see them.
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

// The Windows Imaging Component, from the data to 32-bit BGR pixels. May run on any thread: it
// joins the multithreaded COM apartment for the time it needs.
bool decodeWithWic(std::span<const unsigned char> data,
                   const std::function<std::uint32_t*(int, int)>& pixels) {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))))
    return false;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  // 32bppBGR is B, G, R, unused in memory: 0x..RRGGBB as a 32-bit word, as Image keeps it.
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.p, &GUID_ContainerFormatJpeg,
                                              WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)))
    return false;
  std::uint32_t* out = pixels(static_cast<int>(width), static_cast<int>(height));
  return out && SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                                reinterpret_cast<BYTE*>(out)));
}

}  // namespace

namespace backend {

bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool decoded = decodeWithWic(data, pixels);
  if (SUCCEEDED(com)) CoUninitialize();
  return decoded;
}

// Decoded on a thread of Windows' own while the window is made: a C++ thread would bring the
// runtime's thread library into the .exe (some 50 KB) for this one task.
std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  struct OnAThread : DecodingJpeg::Work {
    std::span<const unsigned char> data;
    std::shared_ptr<const Image> decoded;
    HANDLE thread = nullptr;

    static DWORD WINAPI run(void* self) {
      auto* work = static_cast<OnAThread*>(self);
      work->decoded = DecodeJpeg(work->data);
      return 0;
    }
    void join() {
      if (!thread) return;
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
      thread = nullptr;
    }
    std::shared_ptr<const Image> get() override {
      join();
      return decoded ? std::move(decoded) : DecodeJpeg(data);  // no thread: decoded here
    }
    ~OnAThread() override { join(); }
  };
  auto work = std::make_unique<OnAThread>();
  work->data = data;
  work->thread = CreateThread(nullptr, 0, OnAThread::run, work.get(), 0, nullptr);
  return work;
}

void fatal(const char* message) {
  FatalAppExitW(0, win32::widen(message).c_str());
  ExitProcess(1);  // not reached: FatalAppExit ends the program
}

}  // namespace backend

}  // namespace forms
