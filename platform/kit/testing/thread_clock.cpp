#include "kit/testing/thread_clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "kit/foundation/run_loop.h"
#include "kit/testing/aside.h"

namespace kit::testing {
namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Seconds the calling thread has been ready to run but waited for a
// processor: the second figure of the kernel's schedstat, on the same clock
// as CLOCK_MONOTONIC. Where the kernel keeps no such account it reads 0, and
// a busy machine's delays count as waiting: right on an idle machine, too
// strict on a busy one.
double readySeconds() {
    // Opened once per thread (the file is the opening thread's) and read
    // again from the start: a quarter of the cost of opening it each time.
    struct Account {
        int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        ~Account() {
            if (file >= 0) ::close(file);
        }
    };
    thread_local const Account account;
    if (account.file < 0) return 0;
    char text[128];
    const ssize_t length = ::pread(account.file, text, sizeof(text) - 1, 0);
    if (length <= 0) return 0;
    text[length] = '\0';
    unsigned long long running = 0;
    unsigned long long ready = 0;
    if (std::sscanf(text, "%llu %llu", &running, &ready) != 2) return 0;
    return static_cast<double>(ready) / 1e9;
}

}  // namespace

ThreadTime threadTime() {
    // A wait for a processor between two of the readings (a reading of the
    // kernel's account is a system call, where a busy machine often takes the
    // processor away) would be in one of them and not the other, and a turn
    // would seem to have waited a time slice. So the readings are taken again
    // until that account has not moved across them.
    for (;;) {
        const double readyBefore = readySeconds();
        const double now = monotonicSeconds();
        const double working = threadSeconds();
        const double ready = readySeconds();
        if (ready == readyBefore) return {working, now - working - ready - Aside::waitSeconds()};
    }
}

}  // namespace kit::testing
