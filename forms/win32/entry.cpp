// entry.cpp: the program's entry point on Windows, a Unicode program of the Windows subsystem.
// The command line is not used.
#include "forms/application.h"
#include "forms/win32/peers.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  char* argv[] = {nullptr};
  return forms::ProgramMain(argc, argv);
}
