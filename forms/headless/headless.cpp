// headless.cpp: the headless back end: peers that keep what they are told, a queue of posted
// tasks, message boxes that are answered at once.
#include "forms/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "forms/command_button.h"
#include "forms/picture_box.h"

namespace forms::headless {

namespace {

std::deque<std::function<void()>> posted;
const Control* focus = nullptr;  // the control whose peer has the focus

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
};

template <class Peer>
class ControlPeerHere : public Peer {
 public:
  explicit ControlPeerHere(const Control& control) : control_(control) {}
  ~ControlPeerHere() override {
    if (focus == &control_) focus = nullptr;
  }
  ControlState state;
  void place(int x, int y, int width, int height) override {
    state.x = x, state.y = y, state.width = width, state.height = height;
    ++state.placements;
  }
  // A hidden control loses the focus, as on every platform.
  void setVisible(bool visible) override {
    state.visible = visible;
    if (!visible && focus == &control_) focus = nullptr;
  }
  void setFocus() override { focus = &control_; }
  bool hasFocus() const override { return focus == &control_; }
  void refresh() override { ++state.refreshes; }
  void setAccessibleName(const std::string& name) override { state.accessibleName = name; }
  void setAccessibleDescription(const std::string& description) override {
    state.accessibleDescription = description;
  }
  void setAccessibleRole(AccessibleRole role) override { state.accessibleRole = role; }

 private:
  const Control& control_;
};

class ButtonPeerHere : public ControlPeerHere<ButtonPeer> {
 public:
  using ControlPeerHere::ControlPeerHere;
  void setCaption(const std::string& caption) override { state.caption = caption; }
  void setPushed(bool pushed) override { state.pushed = pushed; }
};

class Silent : public TimerPeer, public MenuItemPeer {
 public:
  void start(int) override {}
  void stop() override {}
  void setCaption(const std::string&) override {}
};

}  // namespace

std::function<void(const Box&)> whileShown;
bool reducedMotion = false;

FormState& stateOf(const Form& form) { return static_cast<FormPeerHere&>(form.peer()).state; }

ControlState& stateOf(const Control& control) {
  if (auto* button = dynamic_cast<ButtonPeerHere*>(&control.peer())) return button->state;
  return static_cast<ControlPeerHere<ControlPeer>&>(control.peer()).state;
}

const Control* focused() { return focus; }

int runPosted() {
  int ran = 0;
  while (!posted.empty()) {
    auto task = std::move(posted.front());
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

std::unique_ptr<TimerPeer> createTimerPeer(Timer&, Form&) { return std::make_unique<Silent>(); }
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem&, Form&) { return std::make_unique<Silent>(); }

void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title, MessageIcon icon) {
  boxes().push_back({owner, prompt, title, icon});
  if (whileShown) whileShown(boxes().back());
}

void addFallbackFont(std::span<const unsigned char>) {}

void groupControls(const std::vector<ControlPeer*>& members, const std::string& name) {
  for (ControlPeer* member : members) {
    if (auto* button = dynamic_cast<ButtonPeerHere*>(member)) button->state.group = name;
    else static_cast<ControlPeerHere<ControlPeer>*>(member)->state.group = name;
  }
}

bool prefersReducedMotion() { return reducedMotion; }

// Pictures are the platform's to decode, and this one has none.
bool decodeJpeg(std::span<const unsigned char>, const std::function<std::uint32_t*(int, int)>&) { return false; }

std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data) {
  struct WhenCollected : DecodingJpeg::Work {
    std::span<const unsigned char> data;
    std::shared_ptr<const Image> get() override { return DecodeJpeg(data); }
  };
  auto work = std::make_unique<WhenCollected>();
  work->data = data;
  return work;
}

}  // namespace forms::backend
