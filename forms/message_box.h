// message_box.h: the modal message box: one OK button, an icon chosen by the style value, a title.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/picture_file.h"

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

// Shows the platform's dialog for opening a file, over the program's current form, offering the
// files whose names match `patterns` ("*.jpg") under `filterName`, and waits until the user has
// chosen one or given up: the file, or none. While it is up it counts as a message box.
std::optional<FileIn> ChooseFileToOpen(const std::string& title, const std::string& filterName,
                                       const std::vector<std::string>& patterns);

// Whether a message box is up now. The forms layer then drops what a back end reports of the
// user's input to the program's forms (a screen reader's press queued before the box came, say),
// whatever the platform itself lets through.
bool MessageBoxUp();
// How many message boxes have been shown so far.
int MessageBoxesShown();

// The icon a style value asks for; any other bits are not looked at.
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
MessageIcon MessageIconFor(int style);

}  // namespace forms
