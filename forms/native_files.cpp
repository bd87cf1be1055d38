// native_files.cpp: backend::readFile for the back ends of native builds (Qt's, and the headless
// one), with the POSIX calls: a regular file read at once, anything else (a pipe, a device) a
// piece at a time, never more than one byte past the bound.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "forms/native_pictures.h"

namespace forms::native {

PictureFault readFile(const std::string& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return PictureFault::Unreadable;
  struct stat about {};
  if (fstat(file, &about) != 0) {
    close(file);
    return PictureFault::Unreadable;
  }
  if (S_ISDIR(about.st_mode)) {
    close(file);
    return PictureFault::Folder;
  }
  const bool regular = S_ISREG(about.st_mode);
  if (regular && static_cast<std::uintmax_t>(about.st_size) > LargestPictureFile) {
    close(file);
    return PictureFault::TooLarge;
  }
  std::size_t got = 0;
  std::size_t piece = regular ? static_cast<std::size_t>(about.st_size) + 1 : std::size_t{1} << 20;
  PictureFault fault = PictureFault::None;
  while (got <= LargestPictureFile) {
    bytes.resize(std::min(got + piece, LargestPictureFile + 1));
    const ssize_t n = read(file, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fault = PictureFault::Unreadable;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    piece = std::size_t{1} << 20;
  }
  close(file);
  if (fault == PictureFault::None && got > LargestPictureFile) fault = PictureFault::TooLarge;
  bytes.resize(fault == PictureFault::None ? got : 0);
  bytes.shrink_to_fit();
  return fault;
}

}  // namespace forms::native
