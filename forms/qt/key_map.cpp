// key_map.cpp: Qt key values to virtual-key codes.
#include "forms/qt/key_map.h"

#include <unordered_map>

namespace forms::qt {

namespace {

// Turns a Qt key value into a virtual-key code by trying the narrowest rule first. virtualKey asks
// the keypad rules when Qt marks the key as a keypad one, then shifts letters, digits and function
// keys by their offset within a run, and last looks the value up in a constant table. A key that
// none of these knows comes out as Key::Unknown. The only state is that table, which does not
// change once built.
KeyCode code(int value) { return static_cast<KeyCode>(value); }

// Built on the first call and kept from then on, so the returned reference stays valid between
// calls. Several Qt keys may share one code (Key_Tab and Key_Backtab both give Key::Tab), so the
// mapping cannot be reversed, and whether Shift was held has to come from the modifiers.
const std::unordered_map<int, KeyCode>& fixedKeys() {
  static const std::unordered_map<int, KeyCode> table = {
      {Qt::Key_Backspace, Key::Back},
      {Qt::Key_Tab, Key::Tab},
      {Qt::Key_Backtab, Key::Tab},
      {Qt::Key_Clear, Key::Clear},
      {Qt::Key_Return, Key::Return},
      {Qt::Key_Enter, Key::Return},
      {Qt::Key_Shift, Key::Shift},
      {Qt::Key_Control, Key::Control},
      {Qt::Key_Alt, Key::Menu},
      {Qt::Key_AltGr, Key::Menu},
      {Qt::Key_Pause, Key::Pause},
      {Qt::Key_CapsLock, Key::Capital},
      {Qt::Key_Escape, Key::Escape},
      {Qt::Key_Space, Key::Space},
      {Qt::Key_PageUp, Key::Prior},
      {Qt::Key_PageDown, Key::Next},
      {Qt::Key_End, Key::End},
      {Qt::Key_Home, Key::Home},
      {Qt::Key_Left, Key::Left},
      {Qt::Key_Up, Key::Up},
      {Qt::Key_Right, Key::Right},
      {Qt::Key_Down, Key::Down},
      {Qt::Key_Print, Key::Snapshot},
      {Qt::Key_Insert, Key::Insert},
      {Qt::Key_Delete, Key::Delete},
      {Qt::Key_Help, Key::Help},
      {Qt::Key_Meta, Key::LeftWindows},
      {Qt::Key_Super_L, Key::LeftWindows},
      {Qt::Key_Super_R, Key::RightWindows},
      {Qt::Key_Menu, Key::Apps},
      {Qt::Key_NumLock, Key::NumLock},
      {Qt::Key_ScrollLock, Key::ScrollLock},
      // Punctuation, with the shifted symbol on the same key of a US layout.
      {Qt::Key_Semicolon, Key::Oem1},
      {Qt::Key_Colon, Key::Oem1},
      {Qt::Key_Equal, Key::OemPlus},
      {Qt::Key_Plus, Key::OemPlus},
      {Qt::Key_Comma, Key::OemComma},
      {Qt::Key_Less, Key::OemComma},
      {Qt::Key_Minus, Key::OemMinus},
      {Qt::Key_Underscore, Key::OemMinus},
      {Qt::Key_Period, Key::OemPeriod},
      {Qt::Key_Greater, Key::OemPeriod},
      {Qt::Key_Slash, Key::Oem2},
      {Qt::Key_Question, Key::Oem2},
      {Qt::Key_QuoteLeft, Key::Oem3},
      {Qt::Key_AsciiTilde, Key::Oem3},
      {Qt::Key_BracketLeft, Key::Oem4},
      {Qt::Key_BraceLeft, Key::Oem4},
      {Qt::Key_Backslash, Key::Oem5},
      {Qt::Key_Bar, Key::Oem5},
      {Qt::Key_BracketRight, Key::Oem6},
      {Qt::Key_BraceRight, Key::Oem6},
      {Qt::Key_Apostrophe, Key::Oem7},
      {Qt::Key_QuoteDbl, Key::Oem7},
      // Shifted digits of a US layout.
      {Qt::Key_Exclam, code('1')},
      {Qt::Key_At, code('2')},
      {Qt::Key_NumberSign, code('3')},
      {Qt::Key_Dollar, code('4')},
      {Qt::Key_Percent, code('5')},
      {Qt::Key_AsciiCircum, code('6')},
      {Qt::Key_Ampersand, code('7')},
      {Qt::Key_Asterisk, code('8')},
      {Qt::Key_ParenLeft, code('9')},
      {Qt::Key_ParenRight, code('0')},
  };
  return table;
}

// Keys of the numeric keypad that have codes of their own.
KeyCode keypadKey(int qtKey) {
  // Both runs are consecutive, so the offset carries over: Key_7 is 7 past Key_0 and gives
  // Key::Numpad0 + 7.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return code(Key::Numpad0 + (qtKey - Qt::Key_0));
  switch (qtKey) {
    case Qt::Key_Asterisk: return Key::Multiply;
    case Qt::Key_Plus: return Key::Add;
    case Qt::Key_Minus: return Key::Subtract;
    case Qt::Key_Period: return Key::Decimal;
    case Qt::Key_Comma: return Key::Decimal;
    case Qt::Key_Slash: return Key::Divide;
    // Tells virtualKey to go on with the general rules, not that the key has no code.
    default: return Key::Unknown;
  }
}

}  // namespace

KeyCode virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // This has to come before the general rules, which would take a keypad 5 for Key::Digit0 + 5 and
  // a keypad asterisk for the 8 key. Keypad keys without a code of their own fall through:
  // Key_Enter still reaches the table and gives Key::Return.
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (const KeyCode k = keypadKey(qtKey); k != Key::Unknown) return k;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return code(Key::A + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return code(Key::Digit0 + (qtKey - Qt::Key_0));
  // F5 is 4 past F1, so it gives Key::F1 + 4; F24 is the last key accepted.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return code(Key::F1 + (qtKey - Qt::Key_F1));
  const auto& table = fixedKeys();
  if (auto it = table.find(qtKey); it != table.end()) return it->second;
  return Key::Unknown;
}

}  // namespace forms::qt
