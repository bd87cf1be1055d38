// messages.cpp: the greeting when the window first becomes active, and the credits menu.
#include <utility>

#include "forms/message_box.h"
#include "window/form1.h"
#include "window/texts.h"

// With a picture of the player's own from the start, the greeting about the photograph is left
// out; a start picture that gave none is said first.
void Form1::Form_Activate() {
  if (!startFault_.empty())
    forms::MsgBox(std::exchange(startFault_, {}), forms::MsgBoxExclamation, texts::BoxTitle);
  if (!ownPictureAtStart_)
    forms::MsgBox(texts::PhotoCaption, forms::MsgBoxInformation, texts::BoxTitle);
  forms::MsgBox(texts::Instructions, forms::MsgBoxInformation, texts::BoxTitle);
}

void Form1::Maker_Click() {
  forms::MsgBox(texts::Credits, forms::MsgBoxInformation, texts::BoxTitle);
}
