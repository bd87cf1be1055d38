// form.cpp: the toolkit-neutral half of a form: load-once, activation, tab order, and which
// form is the program's current one (the one message boxes belong to).
#include "forms/form.h"

#include <algorithm>

#include "forms/backend.h"
#include "forms/control.h"

namespace forms {

namespace {
// The form that was last the program's active form; message boxes never become one.
Form* activeForm = nullptr;
// Forms in the order they were last shown, the latest last.
std::vector<Form*> shownForms;
}  // namespace

Form::Form() : peer_(backend::createFormPeer(*this)) {}

Form::~Form() {
  if (activeForm == this) activeForm = nullptr;
  std::erase(shownForms, this);
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  peer_->setCaption(caption_);
}

void Form::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  peer_->setClientSize(width, height);
}

void Form::SetBackColor(Color color) {
  backColor_ = color;
  peer_->setBackColor(color);
}

void Form::SetTabOrder(std::vector<Control*> order) {
  // Controls left out keep their creation order, after the listed ones.
  for (Control* c : controls_)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  controls_ = std::move(order);
  std::vector<ControlPeer*> peers;
  for (Control* c : controls_) peers.push_back(&c->peer());
  peer_->setTabOrder(peers);
}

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
  if (activeForm == this) return;
  activeForm = this;
  if (Activate) Activate();
}

void Form::fireKeyDown(KeyCode keyCode, std::int16_t shift) {
  if (KeyDown) KeyDown(keyCode, shift);
}

void Form::registerControl(Control& control) { controls_.push_back(&control); }

void Form::unregisterControl(Control& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

}  // namespace forms
