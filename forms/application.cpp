// application.cpp: the program's platform, and the fonts it brings along.
#include "forms/application.h"

#include <set>

#include "forms/backend.h"
#include "forms/fonts.h"

namespace forms {

Application::Application(int& argc, char** argv) { backend::startApplication(argc, argv); }
Application::~Application() { backend::endApplication(); }
void Application::SetDesktopId(const std::string& id) { backend::setDesktopId(id); }
int Application::Run() { return backend::run(); }

bool PrefersReducedMotion() { return backend::prefersReducedMotion(); }

std::optional<FileIn> StartFile(int argc, char** argv) {
  if (auto given = backend::fileGivenAtStart()) return given;
  if (argc > 1 && argv[1] && *argv[1]) return FileIn::AtPath(argv[1]);
  return std::nullopt;
}

void AddFallbackFont(std::span<const unsigned char> openType) {
  static std::set<const unsigned char*> added;  // each font once, however many forms ask
  if (openType.empty() || !added.insert(openType.data()).second) return;
  backend::addFallbackFont(openType);
}

}  // namespace forms
