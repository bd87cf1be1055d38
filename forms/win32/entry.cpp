// entry.cpp: the program's entry point on Windows, a Unicode program of the Windows subsystem.
// The command line is not used.
#include <cstdlib>

#include "forms/application.h"
#include "forms/win32/peers.h"

// An exception nobody catches ends the program as abort() does. The C++ runtime's own handler
// would first print the exception's type to a console a Windows program does not have, and
// would bring its name demangler along (some 70 KB of the .exe) to do it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  char* argv[] = {nullptr};
  return forms::ProgramMain(argc, argv);
}
