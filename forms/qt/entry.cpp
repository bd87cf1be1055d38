// entry.cpp: the program's entry point on Qt. Linked into programs only, never into tests, which
// bring their own.
#include "forms/application.h"

int main(int argc, char** argv) { return forms::ProgramMain(argc, argv); }
