// main.cpp: the program's entry point on platforms that enter at main(). Linked into programs
// only (forms_entry), never into tests, which bring their own.
#include "forms/application.h"

int main(int argc, char** argv) { return forms::ProgramMain(argc, argv); }
