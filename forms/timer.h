// timer.h: a form's timer: while enabled, Tick fires every Interval milliseconds on the
// user-interface thread.
#pragma once

#include <functional>
#include <memory>

namespace forms {

class Form;

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
};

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
  void fireTick();

  TimerPeer& peer() const { return *peer_; }

 private:
  std::unique_ptr<TimerPeer> peer_;
  int interval_;
  bool enabled_ = false;
};

}  // namespace forms
