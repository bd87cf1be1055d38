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

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  backend::showMessageBox(Form::current(), prompt, title, MessageIconFor(style));
  return MsgBoxResultOk;
}

}  // namespace forms
