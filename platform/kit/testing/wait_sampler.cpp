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
    return blocked;
}

void WaitSampler::sample(double milliseconds) {
    const std::string base = "/proc/self/task/" + std::to_string(thread_) + "/";
    // The state is the field after the name, which is in parentheses.
    const std::string stat = readSmall(base + "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return;
    const char state = stat[close + 2];
    if (state != 'S' && state != 'D') return;
    const std::string call = readSmall(base + "syscall");
    std::string where;
    if (call.rfind("running", 0) == 0) return;
    const long number = std::strtol(call.c_str(), nullptr, 10);
    where = callName(number);
    if (const std::string kernel = readSmall(base + "wchan"); !kernel.empty() && kernel != "0")
        where += " in " + kernel;
    // Sampled again after the reading: a thread back at work is not noted.
    if (!on_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(mutex_);
    waits_[where] += milliseconds;
    if (number == SYS_futex) futexWaits_ += milliseconds;
}

void WaitSampler::watch() {
    // A sample stands for the time since the one before: this thread sleeps
    // a millisecond, but wakes later on a busy machine. A long gap (this
    // thread kept off the processors) is not taken as the watched thread's.
    constexpr double kLongestSample = 10;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(kInterval);
        const auto now = std::chrono::steady_clock::now();
        const double since = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        if (on_.load(std::memory_order_acquire)) sample(std::min(since, kLongestSample));
    }
}

}  // namespace kit::testing
