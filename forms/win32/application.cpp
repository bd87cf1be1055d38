// application.cpp: the message loop, the platform's JPEG decoder (the Windows Imaging Component)
// and its report of a fault.
#include "forms/win32/peers.h"  // windows.h, before the other Windows headers

#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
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
  if (message != WM_RUN_POSTED || posted.empty())
    return DefWindowProcW(hwnd, message, wParam, lParam);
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

// The Windows Imaging Component's factory, and its decoder of `container` (not one WIC would
// guess) on the data, which must outlive it.
bool wicDecoder(std::span<const unsigned char> data, const GUID& container,
                ComPtr<IWICImagingFactory>& factory, ComPtr<IWICBitmapDecoder>& decoder) {
  ComPtr<IWICStream> stream;
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(factory.out()))) &&
         SUCCEEDED(factory->CreateStream(stream.out())) &&
         SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()),
                                                static_cast<DWORD>(data.size()))) &&
         SUCCEEDED(factory->CreateDecoderFromStream(stream.p, &container,
                                                    WICDecodeMetadataCacheOnDemand, decoder.out()));
}

// The Windows Imaging Component, from the data to 32-bit BGR pixels. May run on any thread: it
// joins the multithreaded COM apartment for the time it needs.
bool decodeWithWic(std::span<const unsigned char> data,
                   const std::function<std::uint32_t*(int, int)>& pixels) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  // 32bppBGR is B, G, R, unused in memory: 0x..RRGGBB as a 32-bit word, as Image keeps it.
  if (!wicDecoder(data, GUID_ContainerFormatJpeg, factory, decoder) ||
      FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)))
    return false;
  std::uint32_t* out = pixels(static_cast<int>(width), static_cast<int>(height));
  return out && SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                                reinterpret_cast<BYTE*>(out)));
}

// A picture from outside, with the Windows Imaging Component: the decoder the header named,
// scaled with WIC's scaler (which may have the JPEG decoder decode at a reduced size), into B, G,
// R, A: 0xAARRGGBB as a 32-bit word.
bool decodePictureWithWic(std::span<const unsigned char> data, const PictureHeader& header,
                          double scale, Image& image) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapScaler> scaler;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  const GUID& container =
      header.format == PictureFormat::Png ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg;
  if (!wicDecoder(data, container, factory, decoder) || FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(frame->GetSize(&width, &height)) ||
      std::int64_t{width} * height > std::int64_t{header.width} * header.height)
    return false;
  const UINT scaledWidth = std::max(1u, static_cast<UINT>(std::ceil(width * scale)));
  const UINT scaledHeight = std::max(1u, static_cast<UINT>(std::ceil(height * scale)));
  if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
      FAILED(
          scaler->Initialize(frame.p, scaledWidth, scaledHeight, WICBitmapInterpolationModeFant)) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(scaler.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return false;
  image = Image(static_cast<int>(scaledWidth), static_cast<int>(scaledHeight));
  return SUCCEEDED(converter->CopyPixels(nullptr, scaledWidth * 4, scaledWidth * scaledHeight * 4,
                                         reinterpret_cast<BYTE*>(image.pixels.data())));
}

}  // namespace

namespace backend {

std::optional<FileIn> fileGivenAtStart() { return std::nullopt; }  // the command line's only

// Read with the Windows API (the C++ library's files would bring the runtime's streams and
// locales into the .exe): a file as large as it says, never more than one byte past the bound.
PictureFault readFile(const std::string& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  const std::wstring wide = win32::widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return PictureFault::Folder;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return PictureFault::Unreadable;
  LARGE_INTEGER size{};
  PictureFault fault = PictureFault::None;
  if (!GetFileSizeEx(file, &size)) {
    fault = PictureFault::Unreadable;
  } else if (static_cast<unsigned long long>(size.QuadPart) > LargestPictureFile) {
    fault = PictureFault::TooLarge;
  } else {
    bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t got = 0;
    DWORD n = 0;
    while (
        got < bytes.size() &&
        ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr) &&
        n > 0)
      got += n;
    if (got > LargestPictureFile) fault = PictureFault::TooLarge;
    bytes.resize(fault == PictureFault::None ? got : 0);
  }
  CloseHandle(file);
  return fault;
}

bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image, bool& upright) {
  upright = false;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool decoded = decodePictureWithWic(bytes, header, scale, image);
  if (SUCCEEDED(com)) CoUninitialize();
  return decoded;
}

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
