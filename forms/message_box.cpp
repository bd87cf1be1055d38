// message_box.cpp: which form a message box belongs to, and what its style value means.
#include "forms/message_box.h"

#include "forms/backend.h"
#include "forms/form.h"

namespace forms {

MessageIcon MessageIconFor(int style) {
  switch (style & 0x70) {
    case MsgBoxCritical: return MessageIcon::Critical;
    case MsgBoxQuestion: return MessageIcon::Question;
    case MsgBoxExclamation: return MessageIcon::Exclamation;
    case MsgBoxInformation: return MessageIcon::Information;
    default: return MessageIcon::None;
  }
}

namespace {
int boxesUp = 0;  // boxes being shown: a handler run from a box's own loop (a timer's) may show one
int boxesShown = 0;
}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  struct Up {
    Up() { ++boxesUp, ++boxesShown; }
    ~Up() { --boxesUp; }
  } up;
  backend::showMessageBox(Form::current(), prompt, title, MessageIconFor(style));
  return MsgBoxResultOk;
}

std::optional<FileIn> ChooseFileToOpen(const std::string& title, const std::string& filterName,
                                       const std::vector<std::string>& patterns) {
  struct Up {
    Up() { ++boxesUp; }
    ~Up() { --boxesUp; }
  } up;
  return backend::chooseFileToOpen(Form::current(), title, filterName, patterns);
}

bool MessageBoxUp() { return boxesUp > 0; }

int MessageBoxesShown() { return boxesShown; }

}  // namespace forms
