// form.cpp: the toolkit-neutral half of a form: load-once, activation, the walk of the tab order,
// and which form is the program's current one (the one message boxes belong to).
#include "forms/form.h"

#include <algorithm>

#include "forms/backend.h"
#include "forms/control.h"
#include "forms/message_box.h"

namespace forms {

namespace {
// The form that was last the program's active form; message boxes never become one.
Form* activeForm = nullptr;
// Forms in the order they were last shown, the latest last.
std::vector<Form*> shownForms;
}  // namespace

Form::Form() : peer_(backend::createFormPeer(*this)), self_(std::make_shared<Form*>(this)) {
  peer_->setBackColor(backColor_);
}

Form::~Form() {
  if (activeForm == this) activeForm = nullptr;
  std::erase(shownForms, this);
}

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  peer_->setCaption(caption_);
}

void Form::SetClientSize(int width, int height) { peer_->setClientSize(width, height); }

void Form::SetBackColor(Color color) {
  backColor_ = color;
  peer_->setBackColor(color);
}

void Form::SetIcon(const std::vector<std::span<const unsigned char>>& pngs) {
  peer_->setIcon(pngs);
}

void Form::SetTabOrder(std::vector<Control*> order) {
  // Controls left out keep their creation order, after the listed ones.
  for (Control* c : controls_)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  controls_ = std::move(order);
}

void Form::Announce(const std::string& text) { peer_->announce(text); }

void Form::Show() {
  if (!loaded_) {
    loaded_ = true;
    if (Load) Load();
  }
  std::erase(shownForms, this);
  shownForms.push_back(this);
  peer_->show();
  if (!shownOnce_) {
    shownOnce_ = true;
    auto first = std::find_if(controls_.begin(), controls_.end(),
                              [](const Control* c) { return c->Visible(); });
    if (first != controls_.end()) (*first)->SetFocus();
  }
}

void Form::Close() { peer_->close(); }

bool Form::Visible() const { return peer_->isVisible(); }

Form* Form::current() {
  if (activeForm && activeForm->Visible()) return activeForm;
  for (auto it = shownForms.rbegin(); it != shownForms.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

void Form::fireActivated() {
  // The handler may show message boxes, which take the activation: it runs once the platform
  // has finished activating the window, and not at all if the window lost the activation by then.
  backend::post([self = std::weak_ptr<Form*>(self_)] {
    if (auto alive = self.lock(); alive && (*alive)->peer_->isActive()) (*alive)->becameActive();
  });
}

void Form::becameActive() {
  if (activeForm == this) return;
  activeForm = this;
  if (Activate) Activate();
}

void Form::fireKeyDown(KeyCode keyCode, Modifiers modifiers) {
  if (MessageBoxUp()) return;
  keyWentDown(keyCode, modifiers, false);
  if (KeyDown) KeyDown(keyCode, ShiftState(modifiers));
}

void Form::fireKeyUp(KeyCode keyCode) { keyWentUp(keyCode); }

void Form::OfferFiles(const std::string& label, const std::vector<std::string>& patterns) {
  peer_->offerFiles(label, patterns);
}

void Form::fireFilesDropped(const std::vector<FileIn>& files) {
  if (MessageBoxUp() || files.empty()) return;
  if (FileDropped) FileDropped(files.front());
}

void Form::keyWentDown(KeyCode keyCode, Modifiers modifiers, bool repeat) {
  if (repeat && keyCode == menuKey_) return;  // held: still alone
  const bool f10 = keyCode == Key::F10 && !modifiers.shift && !modifiers.ctrl && !modifiers.alt;
  menuKey_ = f10 || (keyCode == Key::Menu && !repeat) ? keyCode : Key::Unknown;
  boxesAtMenuKey_ = MessageBoxesShown();
}

void Form::keyWentUp(KeyCode keyCode) {
  const bool enter = keyCode != Key::Unknown && keyCode == menuKey_ && !MessageBoxUp() &&
                     MessageBoxesShown() == boxesAtMenuKey_;
  menuKey_ = Key::Unknown;
  if (enter) peer_->enterMenuBar();
}

void Form::fireTab(bool backwards) {
  if (MessageBoxUp()) return;
  std::vector<Control*> shown;
  std::copy_if(controls_.begin(), controls_.end(), std::back_inserter(shown),
               [](const Control* c) { return c->Visible(); });
  if (shown.empty()) return;
  const auto n = static_cast<std::ptrdiff_t>(shown.size());
  const auto at =
      std::find_if(shown.begin(), shown.end(), [](const Control* c) { return c->HasFocus(); }) -
      shown.begin();
  const std::ptrdiff_t next =
      at == n ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
  shown[static_cast<std::size_t>(next)]->SetFocus();
}

void Form::registerControl(Control& control) { controls_.push_back(&control); }

void Form::unregisterControl(Control& control) { std::erase(controls_, &control); }

}  // namespace forms
