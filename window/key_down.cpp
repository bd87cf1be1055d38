// key_down.cpp: the three key-down handlers, alike whichever control has the focus: Ctrl+O
// opens a picture of the player's own, and every other key is a move (moves.cpp).
#include "window/form1.h"
#include "window/keys.h"

// For a move the key's code is all that counts, not the shift state.
void Form1::Form_KeyDown(forms::KeyCode& KeyCode, std::int16_t Shift) {
  KeyPressed(KeyCode, Shift);
}

void Form1::Command1_KeyDown(forms::KeyCode& KeyCode, std::int16_t Shift) {
  KeyPressed(KeyCode, Shift);
}

void Form1::Picture2_KeyDown(std::int16_t /*Index*/, forms::KeyCode& KeyCode, std::int16_t Shift) {
  KeyPressed(KeyCode, Shift);
}

void Form1::KeyPressed(int KeyCode, std::int16_t Shift) {
  if (keys::OpensPicture(KeyCode, Shift))
    ChoosePicture();
  else
    MoveByKey(KeyCode);
}
