#include "kit/testing/wait_sampler.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace kit::testing {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(1);

// The system calls a main thread is found waiting in, by number (x86-64).
std::string callName(long number) {
    static const std::map<long, const char*> names = {
        {0, "read"},         {1, "write"},         {3, "close"},       {7, "poll"},
        {9, "mmap"},         {11, "munmap"},       {17, "pread"},      {18, "pwrite"},
        {23, "select"},      {35, "nanosleep"},    {61, "wait4"},      {74, "fsync"},
        {75, "fdatasync"},   {76, "truncate"},     {77, "ftruncate"},  {82, "rename"},
        {83, "mkdir"},       {87, "unlink"},       {202, "futex"},     {230, "clock_nanosleep"},
        {232, "epoll_wait"}, {257, "openat"},      {263, "unlinkat"},  {264, "renameat"},
        {271, "ppoll"},      {281, "epoll_pwait"}, {316, "renameat2"},
    };
    if (number < 0) return "no system call (a page fault, or the kernel's own wait)";
    const auto found = names.find(number);
    return found != names.end() ? found->second : "system call " + std::to_string(number);
}

std::string readSmall(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    char text[256];
    const ssize_t length = ::read(file, text, sizeof(text) - 1);
    ::close(file);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

WaitSampler::WaitSampler() : thread_(static_cast<pid_t>(::syscall(SYS_gettid))), process_(::getpid()) {
    // Never joined: it sleeps between samples for the life of the process.
    std::thread([this] { watch(); }).detach();
}

void WaitSampler::start() {
    if (::getpid() != process_) return;
    {
        const std::lock_guard lock(mutex_);
        waits_.clear();
        futexWaits_ = 0;
        pagingWaits_ = 0;
    }
    on_.store(true, std::memory_order_release);
}

void WaitSampler::stop() {
    on_.store(false, std::memory_order_release);
}

std::string WaitSampler::described() const {
    if (::getpid() != process_) return {};
    std::vector<std::pair<std::string, double>> waits;
    {
        const std::lock_guard lock(mutex_);
        waits.assign(waits_.begin(), waits_.end());
    }
    std::stable_sort(waits.begin(), waits.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [where, milliseconds] : waits) {
        if (!text.empty()) text += ", ";
        text += where + " about " + std::to_string(std::lround(milliseconds)) + " ms";
    }
    return text;
}

std::optional<WaitSampler::Blocked> WaitSampler::blocked() const {
    if (::getpid() != process_) return std::nullopt;
    const std::lock_guard lock(mutex_);
    Blocked blocked;
    for (const auto& [where, milliseconds] : waits_) blocked.seconds += milliseconds / 1000;
    blocked.futexSeconds = futexWaits_ / 1000;
    blocked.pagingSeconds = pagingWaits_ / 1000;
    return blocked;
}

WaitSampler::Seen WaitSampler::look() const {
    const std::string base = "/proc/self/task/" + std::to_string(thread_) + "/";
    // The state is the field after the name, which is in parentheses.
    const std::string stat = readSmall(base + "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return {};
    const char state = stat[close + 2];
    if (state != 'S' && state != 'D') return {};
    const std::string call = readSmall(base + "syscall");
    if (call.rfind("running", 0) == 0) return {};
    const long number = std::strtol(call.c_str(), nullptr, 10);
    Seen seen{true, callName(number), number == SYS_futex, number < 0, 0};
    if (const std::string kernel = readSmall(base + "wchan"); !kernel.empty() && kernel != "0")
        seen.where += " in " + kernel;
    // Its first field: nanoseconds on a processor so far.
    seen.runNanoseconds = std::strtoull(readSmall(base + "schedstat").c_str(), nullptr, 10);
    return seen;
}

void WaitSampler::sample(double since) {
    // A sample stands for the time since the one before: this thread sleeps
    // a millisecond, but wakes later on a busy machine. A long gap (this
    // thread kept off the processors) is taken as the watched thread's only
    // when it was seen in the same wait at both ends and never ran between
    // (its run time unchanged): it was waiting there all along. Otherwise
    // the gap counts at most this much.
    constexpr double kLongestUnseenGap = 10;
    const Seen seen = look();
    const bool sameWait = seen.blocked && last_.blocked && seen.where == last_.where &&
                          seen.runNanoseconds == last_.runNanoseconds;
    last_ = seen;
    if (!seen.blocked) return;
    const double milliseconds = sameWait ? since : std::min(since, kLongestUnseenGap);
    // Sampled again after the reading: a thread back at work is not noted.
    if (!on_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(mutex_);
    waits_[seen.where] += milliseconds;
    if (seen.futex) futexWaits_ += milliseconds;
    if (seen.paging) pagingWaits_ += milliseconds;
}

void WaitSampler::watch() {
    auto last = std::chrono::steady_clock::now();
    bool wasOn = false;
    for (;;) {
        std::this_thread::sleep_for(kInterval);
        const auto now = std::chrono::steady_clock::now();
        const double since = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        const bool on = on_.load(std::memory_order_acquire);
        // A wait seen before sampling was last switched on is not this one's.
        if (on && !wasOn) last_ = {};
        wasOn = on;
        if (on) sample(since);
    }
}

}  // namespace kit::testing
