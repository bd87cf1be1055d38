// key_map.h: Qt key events to the program's key codes and the modifiers held.
#pragma once

#include <QKeyEvent>

#include "forms/keys.h"

namespace forms::qt {

// Maps Qt's key value (not the platform's native scan or key code, which differ between X11,
// Wayland and Windows) to the virtual-key code a Windows keyboard reports for the same key.
// Shifted symbols map to the key that carries them on a US layout; keys with no such code give 0.
KeyCode virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

inline KeyCode virtualKey(const QKeyEvent& e) { return virtualKey(e.key(), e.modifiers()); }
inline Modifiers modifiers(const QKeyEvent& e) {
  const Qt::KeyboardModifiers held = e.modifiers();
  return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
          held.testFlag(Qt::AltModifier)};
}

}  // namespace forms::qt
