// message_box.h: the modal message box: one OK button, an icon chosen by the style value, a title.
#pragma once

#include <string>

namespace forms {

// Style values, as a Windows message box numbers them: the icon, in bits 0x70.
inline constexpr int MsgBoxCritical = 16;
inline constexpr int MsgBoxQuestion = 32;
inline constexpr int MsgBoxExclamation = 48;
inline constexpr int MsgBoxInformation = 64;

// The answer: the box has only OK, and Escape or the close button count as OK.
inline constexpr int MsgBoxResultOk = 1;

// Shows the box over the program's current form (Form::current) and waits until the user
// closes it. Meanwhile no key press, click or menu choice reaches any form; timers keep running.
int MsgBox(const std::string& prompt, int style, const std::string& title);

// The icon a style value asks for; any other bits are not looked at.
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
MessageIcon MessageIconFor(int style);

}  // namespace forms
