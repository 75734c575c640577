#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <thread>

namespace mw {

// Gives the heap's free pages back to the system now and then, from a thread
// of its own. glibc hands back only the free space at the top of a heap: after
// a burst of small blocks (a long list parsed, a view tree dumped while a
// slow page fell behind), the freed middle stays resident for the rest of the
// run, 18 MB of it in a served client that held 5 MB of live blocks.
class HeapTrimmer {
  public:
    // Trims every `period` until destroyed.
    explicit HeapTrimmer(std::chrono::milliseconds period);

    // Gives back what every heap holds free, on the calling thread.
    static void trimNow();

    // How many times the thread has trimmed.
    std::size_t trims() const;

  private:
    const std::chrono::milliseconds period_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::size_t trims_ = 0;
    // Last: it is stopped and joined before the members it uses go.
    std::jthread thread_;
};

}  // namespace mw
