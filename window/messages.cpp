// messages.cpp: the greeting when the window first becomes active, and the credits menu.
#include "forms/message_box.h"
#include "window/form1.h"
#include "window/texts.h"

void Form1::Form_Activate() {
  forms::MsgBox(texts::PhotoCaption, forms::MsgBoxInformation, texts::BoxTitle);
  forms::MsgBox(texts::Instructions, forms::MsgBoxInformation, texts::BoxTitle);
}

void Form1::Maker_Click() { forms::MsgBox(texts::Credits, forms::MsgBoxInformation, texts::BoxTitle); }
