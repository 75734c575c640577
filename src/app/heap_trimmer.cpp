/*
 * A background thread waits one period at a time, trims the heap and counts the trim under the
 * mutex, until the stop requested on destruction ends the wait.
 */
#include "app/heap_trimmer.h"

#include <malloc.h>

namespace mw {

HeapTrimmer::HeapTrimmer(std::chrono::milliseconds period)
    : period_(period), thread_([this](const std::stop_token& stop) {
          std::unique_lock lock(mutex_);
          // Nothing wakes it but the period and the stop.
          while (!wake_.wait_for(lock, stop, period_, [&stop] { return stop.stop_requested(); })) {
              // Unlocked during the trim, so trims() need not wait for a slow one.
              lock.unlock();
              trimNow();
              lock.lock();
              ++trims_;
          }
      }) {}

void HeapTrimmer::trimNow() {
    ::malloc_trim(0);
}

std::size_t HeapTrimmer::trims() const {
    const std::lock_guard lock(mutex_);
    return trims_;
}

}  // namespace mw
