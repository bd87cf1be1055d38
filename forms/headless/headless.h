// headless.h: what the headless back end's peers were told, and the platform facts a test of the
// forms layer stands in for (forms/backend.h): which window is active, the tasks posted, the
// message boxes shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/control.h"
#include "forms/form.h"

namespace forms::headless {

struct FormState {
  std::string caption;
  int width = 0, height = 0;
  Color backColor = 0;
  bool visible = false;
  bool active = false;  // what the platform says: set by the test
  std::vector<std::string> announced;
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
  std::string group;  // the name of the group it was put in
};

FormState& stateOf(const Form& form);
ControlState& stateOf(const Control& control);
// The control that has the focus, if any.
const Control* focused();

// What the platform says of the player's wish for less motion: set by the test.
extern bool reducedMotion;

// Runs the tasks posted so far, and those they post, in order; how many ran.
int runPosted();

struct Box {
  const Form* owner;
  std::string prompt, title;
  MessageIcon icon;
};
// The message boxes shown, in order. `whileShown`, if set, runs while each is up.
std::vector<Box>& boxes();
extern std::function<void(const Box&)> whileShown;

}  // namespace forms::headless
