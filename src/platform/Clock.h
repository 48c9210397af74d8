// TClock: the steady clock behind the time budgets of long passes, with a settable one for tests.
#pragma once

#include <chrono>

namespace ravo {

class TClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  virtual ~TClock() = default;
  virtual TimePoint Now() = 0;
};

// The machine's steady clock: never jumps when the wall clock is set.
class TSteadyClock : public TClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
};

// The clock of the whole program run.
TClock& SystemClock();

// A clock that moves only when told: by Advance, and by `step` after every reading, so that a test
// can make a pass run out of time after a known number of steps.
class TTestClock : public TClock {
 public:
  TimePoint Now() override {
    const TimePoint now = now_;
    now_ += step_;
    return now;
  }
  void Advance(Duration by) { now_ += by; }
  void SetStep(Duration step) { step_ = step; }

 private:
  TimePoint now_{};
  Duration step_{};
};

// One ten-thousandth of a day (8.64 seconds), the budget of one explosion or grid layout pass.
inline constexpr std::chrono::milliseconds kPassBudget{8640};

}  // namespace ravo
