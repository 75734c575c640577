/*
 * Keeps the one process-wide clock, and declares each sleep as a blocking call before the clock's
 * own pause() carries it out.
 */
#include "kit/foundation/clock.h"

#include <chrono>
#include <thread>

#include "kit/foundation/blocking_call.h"

namespace kit {

namespace {
std::shared_ptr<Clock>& currentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
}  // namespace

Clock& Clock::current() {
    return *currentClock();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    // Null puts a real clock back, so current() has one to return; a reference taken earlier lasts
    // only while something still owns the old clock.
    currentClock() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::sleep(double seconds, const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::Sleep, "a sleep", caller);
    pause(seconds);
}

void RealClock::pause(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace kit
