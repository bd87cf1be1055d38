// entry.cpp: the program's entry point on Windows, a Unicode program of the Windows subsystem.
// The command line's arguments reach the program in UTF-8, as on the other platforms.
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/win32/peers.h"

// An exception nobody catches ends the program as abort() does. The C++ runtime's own handler
// would first print the exception's type to a console a Windows program does not have, and
// would bring its name demangler along (some 70 KB of the .exe) to do it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(forms::win32::narrow(wide[i]));
  if (wide) LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());
  return forms::ProgramMain(argc, argv.data());
}
