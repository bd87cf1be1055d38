// headless.h: what the headless back end's peers were told, and the platform facts a test stands
// in for (forms/backend.h): which window is active, the tasks posted, the message boxes shown,
// the player's wish for less motion. It behaves as the real back ends do wherever a rule of the
// forms layer or the game depends on it: the focus moving reports its loss, a hidden control
// loses the focus, a timer runs from its start to its stop, JPEGs decode (with libjpeg).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/timer.h"

namespace forms::headless {

struct FormState {
  std::string caption;
  int width = 0, height = 0;
  Color backColor = 0;
  bool visible = false;
  bool active = false;  // what the platform says: set by the test
  std::vector<std::string> announced;
  int menuBarEntered = 0;    // times the keyboard was put in the menu bar
  std::string filesOffered;  // the label of the control that chooses files, if one was asked for
};

struct ControlState {
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  int refreshes = 0;
  std::string caption;  // a button's
  bool pushed = false;  // a button's
  int placements = 0;   // calls of place
  std::string accessibleName, accessibleDescription;
  AccessibleRole accessibleRole = AccessibleRole::Default;
  std::string group;             // the name of the group it was put in
  std::string groupDescription;  // that group's description
};

struct TimerState {
  bool running = false;  // started and not stopped since: the platform wakes the program for it
  int interval = 0;      // as last started
  int starts = 0, stops = 0;
};

FormState& stateOf(const Form& form);
ControlState& stateOf(const Control& control);
TimerState& stateOf(const Timer& timer);
const std::string& captionOf(const MenuItem& item);
// The control that has the focus, if any.
Control* focused();

// What the platform says of the player's wish for less motion: set by the test.
extern bool reducedMotion;

// Runs the tasks posted so far, and those they post, in order; how many ran.
int runPosted();

struct Box {
  const Form* owner;
  std::string prompt, title;
  MessageIcon icon;
};
// The message boxes shown, in order. `whileShown`, if set, runs while each is up: the test is
// the user then, and may report input that the box must keep from the forms.
std::vector<Box>& boxes();
extern std::function<void(const Box&)> whileShown;

// The open dialog: the test is the user, and answers with a file or none (none if unset). Each
// dialog shown is counted.
extern std::function<std::optional<FileIn>()> answerFileDialog;
extern int fileDialogsShown;

}  // namespace forms::headless
