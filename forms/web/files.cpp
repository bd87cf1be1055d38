// files.cpp: files from the player on the page: the browser's file dialog (the open dialog, and
// the caption's button), and files dropped on the page. The page reads the file itself and holds
// it (page.js); the program takes it from there.
#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "forms/backend.h"
#include "forms/web/peers.h"

EM_JS(void, page_offerFiles, (int id, const char* label, const char* accept),
      { Page.offerFiles(id, UTF8ToString(label), UTF8ToString(accept)); });
// Waits (Asyncify) until the player has chosen a file or given up, and the page has read it.
EM_ASYNC_JS(int, page_chooseFile, (const char* accept),
            { return await Page.chooseFile(UTF8ToString(accept)); });
EM_JS(int, page_heldSize, (), { return Page.held ? Page.held.bytes.length : 0; });
EM_JS(int, page_startStatus, (), {
  var status = Page.startStatus;
  Page.startStatus = 0;
  return status;
});
EM_JS(int, page_heldNameSize, (), { return Page.held ? lengthBytesUTF8(Page.held.name) + 1 : 1; });
EM_JS(void, page_takeHeld, (unsigned char* bytes, char* name, int nameSize), {
  var held = Page.held;
  Page.held = null;
  if (!held) return;
  HEAPU8.set(held.bytes, bytes);
  stringToUTF8(held.name, name, nameSize);
});

namespace forms::web {

namespace {

// A file input's accept attribute for name patterns ("*.jpg" to ".jpg"), with the picture types
// they stand for, so that a phone offers its photos and camera.
std::string acceptOf(const std::vector<std::string>& patterns) {
  std::string accept;
  bool jpeg = false, png = false;
  for (const std::string& pattern : patterns) {
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) continue;
    std::string extension = pattern.substr(1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (accept.find(extension + ",") != std::string::npos) continue;
    accept += extension + ",";
    jpeg = jpeg || extension == ".jpg" || extension == ".jpeg";
    png = png || extension == ".png";
  }
  if (jpeg) accept += "image/jpeg,";
  if (png) accept += "image/png,";
  if (!accept.empty()) accept.pop_back();
  return accept;
}

}  // namespace

// What the page says of the file it holds: 0 none, 1 read, 2 larger than the program takes (not
// read), 3 unreadable.
std::optional<FileIn> takeHeldFile(int status) {
  if (status <= 0) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(page_heldSize()));
  std::string name(static_cast<std::size_t>(page_heldNameSize()), '\0');
  page_takeHeld(bytes.data(), name.data(), static_cast<int>(name.size()));
  name.resize(name.find('\0'));
  if (status == 2) return FileIn::Refused(std::move(name), PictureFault::TooLarge);
  if (status == 3) return FileIn::Refused(std::move(name), PictureFault::Unreadable);
  return FileIn::WithBytes(std::move(name), std::move(bytes));
}

void FormPage::offerFiles(const std::string& label, const std::vector<std::string>& patterns) {
  page_offerFiles(id(), label.c_str(), acceptOf(patterns).c_str());
}

}  // namespace forms::web

namespace forms::backend {

// A page has no paths: its files come with their bytes.
PictureFault readFile(const std::string&, std::vector<unsigned char>&) {
  return PictureFault::Unreadable;
}

// The page's picture to start with, held by the page before the program started (page.js,
// startFile): shared to it, or opened with it as an installed app.
std::optional<FileIn> fileGivenAtStart() { return web::takeHeldFile(page_startStatus()); }

// The browser's own file dialog (on a phone, its photos and camera too); its title is the
// browser's.
std::optional<FileIn> chooseFileToOpen(const Form*, const std::string&, const std::string&,
                                       const std::vector<std::string>& patterns) {
  return web::takeHeldFile(page_chooseFile(web::acceptOf(patterns).c_str()));
}

}  // namespace forms::backend
