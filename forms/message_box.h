// message_box.h: the modal message box: one OK button, an icon chosen by the style value, a title.
#pragma once

#include <string>

namespace forms {

// Style values, as a Windows message box numbers them.
inline constexpr int MsgBoxOkOnly = 0;
inline constexpr int MsgBoxCritical = 16;
inline constexpr int MsgBoxQuestion = 32;
inline constexpr int MsgBoxExclamation = 48;
inline constexpr int MsgBoxInformation = 64;

// The answer: the box has only OK, and Escape or the close button count as OK.
inline constexpr int MsgBoxResultOk = 1;

// Shows the box over the program's active form and waits until the user closes it. Meanwhile no
// key press, click or menu choice reaches any form; timers keep running.
int MsgBox(const std::string& prompt, int style, const std::string& title);

}  // namespace forms
