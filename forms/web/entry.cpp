// entry.cpp: the program's entry point in the page: Emscripten calls main once the page has
// loaded the program.
#include "forms/application.h"

int main(int argc, char** argv) { return forms::ProgramMain(argc, argv); }
