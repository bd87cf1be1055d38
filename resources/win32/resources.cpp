// resources.cpp: the files compiled into the Windows program, read from its own resources.
#include "resources/resources.h"

#include <windows.h>

#include "resources/win32/resource_ids.h"

namespace resources {

namespace {
std::span<const unsigned char> load(int id, LPCWSTR type) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) FatalAppExitW(0, L"The program's own files are missing from it.");
  return {static_cast<const unsigned char*>(bytes), SizeofResource(nullptr, found)};
}
}  // namespace

std::span<const unsigned char> PhotoJpeg() { return load(IDR_PHOTO, RT_RCDATA); }

// The images of the program's icon group that a window shows, as the icon resource holds them.
std::vector<std::span<const unsigned char>> WindowIcons() {
  std::vector<std::span<const unsigned char>> images;
  for (int i = 0; i < IDI_WINDOW_IMAGES; ++i) images.push_back(load(IDI_IMAGE_FIRST + i, RT_ICON));
  return images;
}

// Windows has Japanese fonts of its own and draws every text of the program with them.
std::span<const unsigned char> TextFont() { return {}; }

}  // namespace resources
