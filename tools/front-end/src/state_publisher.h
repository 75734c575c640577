#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace frontend {

// What the page draws, as the main loop last left it. The main loop publishes
// the state after every turn; the state gets a new version only when it
// differs from the last one, so a page waiting for a newer version wakes for
// a change and for nothing else. Server threads wait here, never on the loop.
class StatePublisher {
  public:
    struct Snapshot {
        std::uint64_t version = 0;
        std::string state;
    };

    // On the main loop after a turn: keeps `state` under the next version
    // when it differs from the one kept. Counts the turn either way.
    void publish(std::string state);

    Snapshot latest() const;
    std::uint64_t turns() const;

    // Waits until a version newer than `since` is kept, or `timeout` passes,
    // or close(); answers the latest either way.
    Snapshot waitNewer(std::uint64_t since, std::chrono::milliseconds timeout) const;
    // Waits until a turn after turn number `turn` was published (or the
    // time-out, or close()); answers the version kept then.
    std::uint64_t waitTurnAfter(std::uint64_t turn, std::chrono::milliseconds timeout) const;

    // Wakes every waiter; later waits answer at once.
    void close();

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Snapshot latest_;
    std::uint64_t turns_ = 0;
    bool closed_ = false;
};

}  // namespace frontend
