#pragma once

#include <sys/types.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kit::testing {

// Where one thread waits: a thread of its own looks at it every millisecond
// while sampling is on, and each time it is off a processor (asleep or
// blocked) notes the system call it waits in and the kernel function it sleeps
// in. A turn judged too long can then say what held it: a sync to a busy
// disk, a lock, a sleep, a page read back from disk.
class WaitSampler {
  public:
    // Watches the calling thread.
    WaitSampler();

    // Sampling on from now, the notes so far dropped; off until the next start.
    void start();
    void stop();
    // The notes since start(), longest first ("fsync in ext4_sync_file 120
    // ms, futex in futex_wait_queue 30 ms"); empty when none.
    std::string described() const;
    // How long since start() the thread was seen off a processor, each
    // sample counting the time since the one before (at most 10 ms, unless
    // the thread was in the same wait at both ends and never ran between),
    // and of it in a futex: waiting for another thread of the process (a lock it
    // holds, work it finishes). Nothing where the process cannot sample (a
    // forked child).
    // Of it too, outside any system call: the kernel paging the program's
    // memory in (its own code, read from the disk again on a machine short
    // of memory).
    struct Blocked {
        double seconds = 0;
        double futexSeconds = 0;
        double pagingSeconds = 0;
    };
    std::optional<Blocked> blocked() const;

  private:
    // What one sample saw of the watched thread.
    struct Seen {
        bool blocked = false;
        std::string where;
        bool futex = false;
        bool paging = false;
        unsigned long long runNanoseconds = 0;
    };
    Seen look() const;
    void sample(double since);
    [[noreturn]] void watch();

    const pid_t thread_;
    // A forked child (a death test) has no sampling thread, and a lock the
    // thread held at the fork would never be let go: it samples nothing.
    const pid_t process_;
    std::atomic<bool> on_{false};
    mutable std::mutex mutex_;
    // Milliseconds seen waiting, by where, and of them in a futex.
    std::map<std::string, double> waits_;
    double futexWaits_ = 0;
    double pagingWaits_ = 0;
    // The sample before, the sampling thread's alone.
    Seen last_;
};

}  // namespace kit::testing
