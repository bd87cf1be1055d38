// entry.cpp: the program's entry point on Windows, with its command line in UTF-16.
#include "forms/application.h"
#include "forms/win32/peers.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  char* argv[] = {nullptr};
  forms::Application app(argc, argv);
  return forms::ProgramMain(app);
}
