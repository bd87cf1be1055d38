// application.cpp: the program in a browser page: its start, the browser's JPEG decoder, message
// boxes as modal <dialog>s, and its report of a fault.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "forms/backend.h"
#include "forms/web/peers.h"

// Waits (Asyncify: the C++ stack is put aside while the browser works) until the user has
// closed the box; meanwhile the page takes no input, and timers still run.
EM_ASYNC_JS(void, page_messageBox, (const char* prompt, const char* title, const char* icon), {
  await Page.messageBox(UTF8ToString(prompt), UTF8ToString(title), UTF8ToString(icon));
});

// The browser decodes the picture (off the page's thread), or has started to already; its size
// comes back, width in the high half. The pixels wait in the page until page_takeDecoded copies
// them.
EM_JS(void, page_startDecoding, (const unsigned char* data, int size),
      { Page.startDecoding(data, HEAPU8.slice(data, data + size)); });
EM_ASYNC_JS(int, page_decodeJpeg, (const unsigned char* data, int size),
            { return await Page.decoding(data, HEAPU8.slice(data, data + size)); });
EM_JS(void, page_takeDecoded, (unsigned char* rgba), { Page.takeDecoded(rgba); });
// A picture from outside: the browser decodes it at the size asked for, upright.
EM_ASYNC_JS(int, page_decodePicture, (const unsigned char* data, int size, int width, int height),
            { return await Page.decodePicture(HEAPU8.slice(data, data + size), width, height); });

EM_JS(void, page_fatal, (const char* message), { Page.fatal(UTF8ToString(message)); });

EM_ASYNC_JS(void, page_nextTask, (), { await Page.nextTask(); });

namespace forms {

// The module's start and the program's making of its window are tasks of their own, so that
// neither holds the page long as it loads.
void backend::startApplication(int&, char**) { web::nextTask(); }
void backend::endApplication() {}

// The page is the program's launcher: its desktop id means nothing here.
void backend::setDesktopId(const std::string&) {}

// The page goes on after the program's main function: the browser runs the event loop, and the
// forms stay where main made them (the stack is left as it is, not unwound).
int backend::run() {
  emscripten_exit_with_live_runtime();
  return 0;
}

// The page's style sheet brings the program's font, behind the system's interface font.
void backend::addFallbackFont(std::span<const unsigned char>) {}

void web::nextTask() { page_nextTask(); }

web::TaskSlices::TaskSlices(double ms) : ms_(ms), start_(emscripten_get_now()) {}

void web::TaskSlices::pause() {
  if (emscripten_get_now() - start_ < ms_) return;
  nextTask();
  start_ = emscripten_get_now();
}

void web::swapRedAndBlue(std::span<std::uint32_t> pixels) {
  for (std::uint32_t& p : pixels) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

namespace backend {

// The icon by the name of its style in forms.css.
void showMessageBox(const Form*, const std::string& prompt, const std::string& title,
                    MessageIcon icon) {
  static constexpr PerIcon<const char*> kinds = {.none = "none",
                                                 .critical = "critical",
                                                 .question = "question",
                                                 .exclamation = "exclamation",
                                                 .information = "information"};
  page_messageBox(prompt.c_str(), title.c_str(), kinds[icon]);
}

bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels) {
  const int size = page_decodeJpeg(data.data(), static_cast<int>(data.size()));
  if (size <= 0) return false;
  const int width = size >> 16, height = size & 0xFFFF;
  std::uint32_t* out = pixels(width, height);
  if (!out) return false;
  page_takeDecoded(reinterpret_cast<unsigned char*>(out));
  web::swapRedAndBlue({out, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)});
  // What the program does with the picture is a task of its own: taking it is long enough.
  web::nextTask();
  return true;
}

// The browser turns the picture upright by its EXIF orientation itself, and scales it as it
// decodes (for a JPEG, at a reduced size where it can).
bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image, bool& upright) {
  upright = true;
  const bool turned = header.orientation >= 5;
  const int width = static_cast<int>(std::ceil((turned ? header.height : header.width) * scale));
  const int height = static_cast<int>(std::ceil((turned ? header.width : header.height) * scale));
  const int size = page_decodePicture(bytes.data(), static_cast<int>(bytes.size()),
                                      std::max(width, 1), std::max(height, 1));
  if (size <= 0) return false;
  image = Image(size >> 16, size & 0xFFFF);
  page_takeDecoded(reinterpret_cast<unsigned char*>(image.pixels.data()));
  web::swapRedAndBlue(image.pixels);
  return true;
}

// The browser starts decoding now, off the page's thread, while the program goes on making its
// window; the program collects the picture when it needs it.
std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  page_startDecoding(data.data(), static_cast<int>(data.size()));
  return DecodingJpeg::whenCollected(data);
}

void fatal(const char* message) {
  page_fatal(message);
  std::abort();
}

}  // namespace backend

}  // namespace forms
