/*
 * Hands the latest state from the publishing thread to waiting ones: publish() changes the
 * snapshot and the turn count under the mutex, then wakes the waiters, which compare them with the
 * number they came with.
 */
#include "state_publisher.h"

#include <utility>

namespace frontend {

void StatePublisher::publish(std::string state) {
    {
        std::lock_guard lock(mutex_);
        ++turns_;
        // Version 0 means nothing was published yet, so even an empty first state becomes version
        // 1 and wakes a waiter that came with 0.
        if (latest_.version == 0 || state != latest_.state) {
            latest_.state = std::move(state);
            ++latest_.version;
        }
    }
    // Wakes for an unchanged state too, since waitTurnAfter() waits for the turn count.
    changed_.notify_all();
}

StatePublisher::Snapshot StatePublisher::latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

std::uint64_t StatePublisher::turns() const {
    std::lock_guard lock(mutex_);
    return turns_;
}

StatePublisher::Snapshot StatePublisher::waitNewer(std::uint64_t since,
                                                   std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return closed_ || latest_.version > since; });
    return latest_;
}

std::uint64_t StatePublisher::waitTurnAfter(std::uint64_t turn, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return closed_ || turns_ > turn; });
    return latest_.version;
}

void StatePublisher::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace frontend
