// timer.cpp: the timer's state; the back end keeps time.
#include "forms/timer.h"

#include "forms/backend.h"

namespace forms {

Timer::Timer(Form& parent, int intervalMs)
    : peer_(backend::createTimerPeer(*this, parent)), interval_(intervalMs) {}

Timer::~Timer() = default;

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (resting_) return;  // its peer is stopped already; Wake starts it if enabled
  if (enabled_)
    peer_->start(interval_);
  else
    peer_->stop();
}

void Timer::fireTick() {
  if (enabled_ && !resting_ && Tick) Tick();
}

void Timer::Rest() {
  if (resting_) return;
  resting_ = true;
  if (enabled_) peer_->stop();
}

void Timer::Wake() {
  if (!resting_) return;
  resting_ = false;
  if (enabled_) peer_->start(interval_);
}

}  // namespace forms
