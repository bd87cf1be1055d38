// main.cpp: starts the puzzle window and runs until it is closed.
#include "forms/application.h"
#include "window/form1.h"

int forms::ProgramMain(int& argc, char** argv) {
  // The photograph needs nothing of the platform: it is decoded while the platform starts up.
  auto photo = Form1::DecodePhoto();
  forms::Application app(argc, argv);
  app.SetDesktopId(PUZZLE_APP_ID);
  Form1 form(std::move(photo));
  // A picture of the player's own to start with (a file manager's "Open with", a share).
  if (auto picture = forms::StartFile(argc, argv)) form.SetStartPicture(std::move(*picture));
  form.Show();
  return app.Run();
}
