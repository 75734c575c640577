#pragma once

#include <memory>

#include "kit/foundation/call_site.h"

namespace kit {

// Wall time in seconds since 1970. The application runs on the real clock;
// tests install a ManualClock and move it with the run loop's advance().
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // A blocking pause the client makes on purpose (a blocking call asked for
    // by `caller`): sleeps on the real clock, moves a manual clock forward at
    // once.
    void sleep(double seconds, const CallSite& caller = CallSite::current());
    virtual bool isManual() const { return false; }

    // The clock in force for the whole process.
    static Clock& current();
    static void setCurrent(std::shared_ptr<Clock> clock);

  protected:
    virtual void pause(double seconds) = 0;
};

class RealClock final : public Clock {
  public:
    double now() const override;

  private:
    void pause(double seconds) override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 1'700'000'000.0) : now_(start) {}
    double now() const override { return now_; }
    bool isManual() const override { return true; }
    void set(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

  private:
    void pause(double seconds) override { advance(seconds); }
    double now_;
};

}  // namespace kit
