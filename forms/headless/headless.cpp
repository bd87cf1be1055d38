// headless.cpp: the headless back end: peers that keep what they are told, a queue of posted
// tasks, message boxes that the test answers; pictures and files as Qt's back end has them
// (forms/native_backend.cpp).
#include "forms/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "forms/command_button.h"
#include "forms/picture_box.h"

namespace forms::headless {

namespace {

std::deque<std::function<void()>> posted;
// Shared by the controls of all forms, so at most one has the focus; null when none has.
Control* focus = nullptr;  // the control whose peer has the focus

// The focus leaves `from`: as on every platform, the control that had it hears so, once the
// focus has moved (it no longer has it then).
void focusLeft(Control* from) {
  if (from) from->fireFocusLost();
}

// show and close change visible alone. Nothing in this class sets state.active, which the task
// posted by Form::fireActivated reads through isActive; it can be set through stateOf.
class FormPeerHere : public FormPeer {
 public:
  FormState state;
  void setCaption(const std::string& caption) override { state.caption = caption; }
  void setClientSize(int width, int height) override { state.width = width, state.height = height; }
  void setBackColor(Color color) override { state.backColor = color; }
  void setIcon(const std::vector<std::span<const unsigned char>>&) override {}
  void show() override { state.visible = true; }
  void close() override { state.visible = false; }
  bool isVisible() const override { return state.visible; }
  bool isActive() const override { return state.active; }
  void announce(const std::string& text) override { state.announced.push_back(text); }
  void enterMenuBar() override { ++state.menuBarEntered; }
  void offerFiles(const std::string& label, const std::vector<std::string>&) override {
    state.filesOffered = label;
  }
};

template <class Peer>
class ControlPeerHere : public Peer {
 public:
  explicit ControlPeerHere(Control& control) : control_(control) {}
  ~ControlPeerHere() override {
    // No fireFocusLost here: the peer dies as a member of the Control, when the derived part that
    // would handle the call is already gone.
    if (focus == &control_) focus = nullptr;
  }
  ControlState state;
  void place(int x, int y, int width, int height) override {
    state.x = x, state.y = y, state.width = width, state.height = height;
    // Counts every call, the one from attach included: a button built, then moved by SetLeft and
    // SetTop to new values, has been placed three times.
    ++state.placements;
  }
  // A hidden control loses the focus, as on every platform.
  void setVisible(bool visible) override {
    state.visible = visible;
    if (!visible && focus == &control_) {
      focus = nullptr;
      focusLeft(&control_);
    }
  }
  void setFocus() override {
    // Without this, a control asking for the focus it already has would be told it lost it, and a
    // button held in by a key would let go.
    if (focus == &control_) return;
    Control* had = focus;
    focus = &control_;
    focusLeft(had);
  }
  bool hasFocus() const override { return focus == &control_; }
  void refresh() override { ++state.refreshes; }
  void setAccessibleName(const std::string& name) override { state.accessibleName = name; }
  void setAccessibleDescription(const std::string& description) override {
    state.accessibleDescription = description;
  }
  void setAccessibleRole(AccessibleRole role) override { state.accessibleRole = role; }

 private:
  Control& control_;
};

class ButtonPeerHere : public ControlPeerHere<ButtonPeer> {
 public:
  using ControlPeerHere::ControlPeerHere;
  void setCaption(const std::string& caption) override { state.caption = caption; }
  void setPushed(bool pushed) override { state.pushed = pushed; }
};

// No time passes here: the peer records start and stop and fires nothing by itself. The interval
// stays readable after stop, and starting a running timer counts as another start.
class TimerPeerHere : public TimerPeer {
 public:
  TimerState state;
  void start(int intervalMs) override {
    state.running = true;
    state.interval = intervalMs;
    ++state.starts;
  }
  void stop() override {
    state.running = false;
    ++state.stops;
  }
};

class MenuItemPeerHere : public MenuItemPeer {
 public:
  std::string caption;
  void setCaption(const std::string& text) override { caption = text; }
};

}  // namespace

// Called from showMessageBox while the box is up, with the box just recorded; left empty, the box
// closes at once.
std::function<void(const Box&)> whileShown;
std::function<std::optional<FileIn>()> answerFileDialog;
int fileDialogsShown = 0;
bool reducedMotion = false;

FormState& stateOf(const Form& form) { return static_cast<FormPeerHere&>(form.peer()).state; }

ControlState& stateOf(const Control& control) {
  // ControlPeerHere<ButtonPeer> and ControlPeerHere<ControlPeer> are unrelated classes, each with
  // its own state, so a button has to be recognised before the cast to the plain kind, which would
  // be invalid for it.
  if (auto* button = dynamic_cast<ButtonPeerHere*>(&control.peer())) return button->state;
  return static_cast<ControlPeerHere<ControlPeer>&>(control.peer()).state;
}

TimerState& stateOf(const Timer& timer) { return static_cast<TimerPeerHere&>(timer.peer()).state; }

const std::string& captionOf(const MenuItem& item) {
  return static_cast<MenuItemPeerHere&>(item.peer()).caption;
}

Control* focused() { return focus; }

int runPosted() {
  int ran = 0;
  while (!posted.empty()) {
    auto task = std::move(posted.front());
    // Taken off the queue before it runs, so a nested runPosted does not run it again. Tasks
    // posted by a task run in the same call: two waiting, the first posting one more, gives 3. A
    // task that keeps posting itself keeps the loop going.
    posted.pop_front();
    task();
    ++ran;
  }
  return ran;
}

std::vector<Box>& boxes() {
  static std::vector<Box> shown;
  return shown;
}

}  // namespace forms::headless

namespace forms::backend {

using namespace forms::headless;

void startApplication(int&, char**) {}
void endApplication() {}
void setDesktopId(const std::string&) {}
// runPosted counts up from 0, so the result is 0 once the queue is empty; there is no waiting for
// events.
int run() { return runPosted() >= 0 ? 0 : 1; }
void post(std::function<void()> task) { posted.push_back(std::move(task)); }

void fatal(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

std::unique_ptr<FormPeer> createFormPeer(Form&) { return std::make_unique<FormPeerHere>(); }

std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box) {
  return std::make_unique<ControlPeerHere<ControlPeer>>(box);
}

std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button) {
  return std::make_unique<ButtonPeerHere>(button);
}

std::unique_ptr<TimerPeer> createTimerPeer(Timer&, Form&) {
  return std::make_unique<TimerPeerHere>();
}
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem&, Form&) {
  return std::make_unique<MenuItemPeerHere>();
}

// The box takes the focus while it is up, and gives it back to the control that had it, as a
// desktop's modal box does: a button held down by a key lets go.
void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title,
                    MessageIcon icon) {
  Control* had = focus;
  // Cleared before the control is told, so that HasFocus is false inside fireFocusLost.
  // CommandButton lets go there, and the key coming up later finds pushedBy_ unset and clicks
  // nothing.
  focus = nullptr;
  focusLeft(had);
  boxes().push_back({owner, prompt, title, icon});
  if (whileShown) whileShown(boxes().back());
  // Given back only if the hook left the focus with nobody: a control that took it meanwhile keeps
  // it. No event is due, since no control loses the focus here.
  if (!focus && had) focus = had;
}

std::optional<FileIn> chooseFileToOpen(const Form*, const std::string&, const std::string&,
                                       const std::vector<std::string>&) {
  // Counted before the hook runs, so the hook sees this dialog included. With no hook the answer
  // is no file.
  ++headless::fileDialogsShown;
  return headless::answerFileDialog ? headless::answerFileDialog() : std::nullopt;
}

void addFallbackFont(std::span<const unsigned char>) {}

// The group's name and description, kept in each member's state.
std::unique_ptr<GroupPeer> createGroupPeer(const std::vector<ControlPeer*>& members,
                                           const std::string& name) {
  // Points into the members' peers, so the group must be destroyed before they are; ControlArray
  // gets this by declaring group_ after items_.
  class Group : public GroupPeer {
   public:
    explicit Group(std::vector<ControlState*> members) : members_(std::move(members)) {}
    void setDescription(const std::string& description) override {
      for (ControlState* member : members_) member->groupDescription = description;
    }

   private:
    std::vector<ControlState*> members_;
  };
  std::vector<ControlState*> states;
  for (ControlPeer* member : members) {
    // The same two kinds of peer as in stateOf, told apart the same way.
    auto* button = dynamic_cast<ButtonPeerHere*>(member);
    states.push_back(button ? &button->state
                            : &static_cast<ControlPeerHere<ControlPeer>*>(member)->state);
    states.back()->group = name;
  }
  return std::make_unique<Group>(std::move(states));
}

bool prefersReducedMotion() { return reducedMotion; }

std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  return DecodingJpeg::whenCollected(data);
}

// decodeJpeg, decodePicture, readFile and fileGivenAtStart: forms/native_backend.cpp, as Qt's.

}  // namespace forms::backend
