// main.cpp: starts the puzzle window and runs until it is closed.
#include "forms/application.h"
#include "window/form1.h"

int forms::ProgramMain(forms::Application& app) {
  Form1 form;
  form.Show();
  return app.Run();
}
