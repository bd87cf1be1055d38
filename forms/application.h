// application.h: the program's platform, set up for as long as the Application lives, and its
// event loop.
#pragma once

#include <optional>
#include <string>

#include "forms/picture_file.h"

namespace forms {

class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The program's id as the desktop knows it: its desktop entry's name without ".desktop", a
  // reverse domain name. Docks, window lists and Wayland compositors find the program's name and
  // icon by it. Before the first form is shown.
  void SetDesktopId(const std::string& id);

  // Handles events until the last form is closed; returns the exit status.
  int Run();
};

// Whether the player asked for less motion on screen (the desktop's or the browser's setting), as
// it is now: animations then keep still.
bool PrefersReducedMotion();

// The file the program was started with, if any: the first argument of its command line (a file
// manager's "Open with", a file dropped on the program's icon), or the platform's own way of
// giving one (a page's file shared to it, or opened with it).
std::optional<FileIn> StartFile(int argc, char** argv);

// The program itself, defined once by the program: makes the application and its forms, and
// runs the event loop. The platform's entry point (main, wWinMain, ...) calls it with the
// command line.
int ProgramMain(int& argc, char** argv);

}  // namespace forms
