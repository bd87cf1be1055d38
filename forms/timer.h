// timer.h: a form's timer: while enabled, Tick fires every Interval milliseconds on the
// user-interface thread.
#pragma once

#include <functional>
#include <memory>

namespace forms {

class Form;
class TimerPeer;

class Timer {
 public:
  Timer(Form& parent, int intervalMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> Tick;
  // The back end's report: the interval has passed. Tests tick a timer by calling it. A resting
  // timer lets it go by, as the platform then sends none.
  void fireTick();

  // The ticks have nothing to do until something else happens: the timer stays enabled, but
  // the platform stops waking the program for it until Wake() (an idle program uses no CPU).
  void Rest();
  void Wake();

  TimerPeer& peer() const { return *peer_; }

 private:
  std::unique_ptr<TimerPeer> peer_;
  int interval_;
  bool enabled_ = false;
  bool resting_ = false;
};

}  // namespace forms
