// key_map.h: Qt key events to the program's key codes and shift state.
#pragma once

#include <QKeyEvent>

#include "forms/keys.h"

namespace forms::qt {

// Maps Qt's key value (not the platform's native scan or key code, which differ between X11,
// Wayland and Windows) to the virtual-key code a Windows keyboard reports for the same key.
// Shifted symbols map to the key that carries them on a US layout; keys with no such code give 0.
KeyCode virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

std::int16_t shiftState(Qt::KeyboardModifiers modifiers);

inline KeyCode virtualKey(const QKeyEvent& e) { return virtualKey(e.key(), e.modifiers()); }
inline std::int16_t shiftState(const QKeyEvent& e) { return shiftState(e.modifiers()); }

}  // namespace forms::qt
