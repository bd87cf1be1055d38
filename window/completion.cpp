// completion.cpp: the completion check that runs after every key press and tile click.
#include "forms/message_box.h"
#include "window/form1.h"
#include "window/texts.h"

void Form1::Hantei() {
  if (Shuffling) return;
  if (!board_.solved()) return;
  board_.setGapTileShown(true);
  Follow({});  // tile 11 shown: the board is whole
  Timer1.SetEnabled(true);
  UpdateTimer();  // the fireworks begin at its next tick
  forms::MsgBox(texts::Congratulation, forms::MsgBoxExclamation, texts::BoxTitle);
}
