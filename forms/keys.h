// keys.h: key codes as the program sees them, the virtual-key numbering of a Windows keyboard.
#pragma once

#include <cstdint>

namespace forms {

using KeyCode = std::int16_t;

// Shift state bits passed with every key-down event.
enum ShiftMask : std::int16_t { ShiftMaskShift = 1, ShiftMaskCtrl = 2, ShiftMaskAlt = 4 };

// The modifier keys held with a key, as a back end reads them off its platform's event.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The shift state a key-down handler gets for them.
constexpr std::int16_t ShiftState(Modifiers m) {
  return static_cast<std::int16_t>((m.shift ? ShiftMaskShift : 0) | (m.ctrl ? ShiftMaskCtrl : 0) |
                                   (m.alt ? ShiftMaskAlt : 0));
}

namespace Key {
inline constexpr KeyCode Unknown = 0;
inline constexpr KeyCode Back = 8, Tab = 9, Clear = 12, Return = 13;
inline constexpr KeyCode Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20;
inline constexpr KeyCode Escape = 27, Space = 32;
inline constexpr KeyCode Prior = 33, Next = 34, End = 35, Home = 36;
inline constexpr KeyCode Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr KeyCode Print = 42, Snapshot = 44, Insert = 45, Delete = 46, Help = 47;
inline constexpr KeyCode Digit0 = 48;  // '0' .. '9' are 48 .. 57
inline constexpr KeyCode A = 65;       // 'A' .. 'Z' are 65 .. 90
inline constexpr KeyCode LeftWindows = 91, RightWindows = 92, Apps = 93;
inline constexpr KeyCode Numpad0 = 96;  // keypad digits 96 .. 105
inline constexpr KeyCode Multiply = 106, Add = 107, Separator = 108, Subtract = 109;
inline constexpr KeyCode Decimal = 110, Divide = 111;
inline constexpr KeyCode F1 = 112;  // F1 .. F24 are 112 .. 135
inline constexpr KeyCode F10 = 121;
inline constexpr KeyCode NumLock = 144, ScrollLock = 145;
// Punctuation keys of a US layout.
inline constexpr KeyCode Oem1 = 186, OemPlus = 187, OemComma = 188, OemMinus = 189;
inline constexpr KeyCode OemPeriod = 190, Oem2 = 191, Oem3 = 192;
inline constexpr KeyCode Oem4 = 219, Oem5 = 220, Oem6 = 221, Oem7 = 222;
}  // namespace Key

}  // namespace forms
