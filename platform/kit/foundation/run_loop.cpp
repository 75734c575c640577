#include "kit/foundation/run_loop.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/foundation/clock.h"
#include "kit/foundation/main_loop_turn.h"

namespace kit {

namespace {

thread_local std::chrono::steady_clock::duration asideWait{};

// The one thread work run aside goes to, kept for the life of the process as
// the application keeps its worker: a thread started and joined per piece of
// work made thousands a test program, and under the address sanitizer each
// one maps and poisons a stack of its own, which cost the suites more than
// the work did. A forked child (a death test) starts one of its own.
class AsideThread {
  public:
    static AsideThread& shared() {
        static std::mutex guard;
        static AsideThread* current = nullptr;
        const std::lock_guard lock(guard);
        // Never destroyed: work may be run aside while statics are torn down,
        // and the thread waits for more until the process ends.
        if (current == nullptr || current->owner_ != ::getpid()) current = new AsideThread;
        return *current;
    }

    void run(const std::function<void()>& work) {
        // Work run aside that runs work aside itself is already off the
        // caller's thread.
        if (std::this_thread::get_id() == id_) {
            work();
            return;
        }
        const std::lock_guard caller(callers_);
        std::unique_lock lock(mutex_);
        work_ = &work;
        wake_.notify_all();
        wake_.wait(lock, [this] { return work_ == nullptr; });
    }

  private:
    AsideThread() : owner_(::getpid()) {
        std::thread thread([this] { serve(); });
        id_ = thread.get_id();
        thread.detach();
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return work_ != nullptr; });
            lock.unlock();
            (*work_)();
            lock.lock();
            work_ = nullptr;
            wake_.notify_all();
        }
    }

    const pid_t owner_;
    std::mutex callers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()>* work_ = nullptr;
    std::thread::id id_;
};

}  // namespace

void RunLoop::runAsideAndWait(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    AsideThread::shared().run(work);
    asideWait += std::chrono::steady_clock::now() - start;
}

double RunLoop::asideWaitSeconds() {
    return std::chrono::duration<double>(asideWait).count();
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : mainThread_(std::this_thread::get_id()) {}

RunLoop::~RunLoop() {
    {
        std::lock_guard lock(workerMutex_);
        workerStop_ = true;
    }
    workerWake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool RunLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

void RunLoop::post(Task fn) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(fn));
    }
    wake_.notify_all();
}

RunLoop::CallId RunLoop::dispatchAfter(double seconds, Task fn) {
    std::lock_guard lock(mutex_);
    const CallId id = nextId_++;
    calls_.push_back(
        {id, Clock::current().now() + std::max(0.0, seconds), nextOrder_++, nullptr, {}, std::move(fn)});
    wake_.notify_all();
    return id;
}

// Removed calls are destroyed outside the lock: a call's captures may own
// objects whose destructors cancel calls of their own.
template <class Pred>
std::vector<RunLoop::Task> RunLoop::takeCalls(Pred pred) {
    std::vector<Task> taken;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (pred(*it)) {
            taken.push_back(std::move(it->fn));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void RunLoop::cancel(CallId id) {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    dropped = takeCalls([id](const Call& call) { return call.id == id; });
}

void RunLoop::performAfter(const void* target, const std::string& key, double seconds, Task fn) {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    dropped = takeCalls([&](const Call& call) { return call.target == target && call.key == key; });
    calls_.push_back({nextId_++, Clock::current().now() + std::max(0.0, seconds), nextOrder_++, target, key,
                      std::move(fn)});
    wake_.notify_all();
}

void RunLoop::cancelPrevious(const void* target, const std::string& key) {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    dropped = takeCalls([&](const Call& call) { return call.target == target && call.key == key; });
}

void RunLoop::cancelPrevious(const void* target) {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    dropped = takeCalls([&](const Call& call) { return target != nullptr && call.target == target; });
}

void RunLoop::dispatchGlobal(Task work) {
    if (backgroundInline_ || Clock::current().isManual()) {
        // In order with the loop's other tasks, but off the main thread, on
        // the one kept for work run aside, and waited for: the work holds no
        // more of the main thread's time than it would in the application,
        // and what it assumes of the main thread shows.
        post([work = std::move(work)]() mutable {
            runAsideAndWait([&work] {
                work();
                work = nullptr;
            });
        });
        return;
    }
    {
        std::lock_guard lock(workerMutex_);
        workerQueue_.push_back(std::move(work));
        if (!worker_.joinable()) {
            worker_ = std::thread([this] {
                for (;;) {
                    Task task;
                    {
                        std::unique_lock lock(workerMutex_);
                        workerWake_.wait(lock, [this] { return workerStop_ || !workerQueue_.empty(); });
                        if (workerStop_ && workerQueue_.empty()) return;
                        task = std::move(workerQueue_.front());
                        workerQueue_.pop_front();
                    }
                    task();
                }
            });
        }
    }
    workerWake_.notify_all();
}

bool RunLoop::popPosted(Task& out) {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return false;
    out = std::move(posted_.front());
    posted_.pop_front();
    return true;
}

bool RunLoop::runOneDue(double now) {
    Task fn;
    {
        std::lock_guard lock(mutex_);
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->due > now) continue;
            if (best == calls_.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order)) {
                best = it;
            }
        }
        if (best == calls_.end()) return false;
        fn = std::move(best->fn);
        calls_.erase(best);
    }
    runTask(fn);
    return true;
}

void RunLoop::runTask(Task& task) {
    const MainLoopTurn turn;
    if (taskWatch_) {
        taskWatch_(task);
    } else {
        task();
    }
}

int RunLoop::drain() {
    int count = 0;
    for (;;) {
        Task task;
        if (popPosted(task)) {
            runTask(task);
            ++count;
            continue;
        }
        if (runOneDue(Clock::current().now())) {
            ++count;
            continue;
        }
        return count;
    }
}

void RunLoop::advance(double seconds) {
    drain();
    Clock& clock = Clock::current();
    auto* manual = dynamic_cast<ManualClock*>(&clock);
    if (manual == nullptr) return;
    const double end = clock.now() + std::max(0.0, seconds);
    for (;;) {
        double nextDue = end + 1;
        {
            std::lock_guard lock(mutex_);
            for (const auto& call : calls_) nextDue = std::min(nextDue, call.due);
        }
        if (nextDue > end) break;
        if (nextDue > manual->now()) manual->set(nextDue);
        drain();
    }
    manual->set(end);
    drain();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        drain();
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (!posted_.empty()) continue;
        // A call falling due before the deadline ends the wait, as in run().
        const auto now = std::chrono::steady_clock::now();
        double wait = std::chrono::duration<double>(deadline - now).count();
        const double clockNow = Clock::current().now();
        for (const auto& call : calls_) wait = std::min(wait, call.due - clockNow);
        const auto until = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(std::max(0.0, wait)));
        if (wake_.wait_until(lock, until) == std::cv_status::timeout && posted_.empty() &&
            until >= deadline) {
            lock.unlock();
            drain();
            return done();
        }
    }
}

void RunLoop::run() {
    for (;;) {
        // A stop is taken between tasks, not after the turn has drained: a
        // reply that arrives while a long turn runs would otherwise still be
        // acted on (a request sent) by a client asked to end.
        int ran = 0;
        bool stopping = false;
        while (!(stopping = takeStop())) {
            Task task;
            if (popPosted(task)) {
                runTask(task);
            } else if (!runOneDue(Clock::current().now())) {
                break;
            }
            ++ran;
        }
        // The work the turn did is seen, even the turn that stopped the loop.
        if (ran > 0 && turnObserver_) turnObserver_();
        if (stopping) return;
        std::unique_lock lock(mutex_);
        if (stopped_ || !posted_.empty()) continue;
        double wait = 3600;
        const double now = Clock::current().now();
        for (const auto& call : calls_) wait = std::min(wait, call.due - now);
        if (wait > 0) wake_.wait_for(lock, std::chrono::duration<double>(wait));
    }
}

bool RunLoop::takeStop() {
    std::lock_guard lock(mutex_);
    return std::exchange(stopped_, false);
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

double RunLoop::nextDueIn() const {
    std::lock_guard lock(mutex_);
    if (calls_.empty()) return -1;
    double due = calls_.front().due;
    for (const auto& call : calls_) due = std::min(due, call.due);
    return std::max(0.0, due - Clock::current().now());
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size() + calls_.size();
}

void RunLoop::reset() {
    std::deque<Task> posted;
    std::vector<Task> dropped;
    Task observer = std::exchange(turnObserver_, nullptr);
    std::lock_guard lock(mutex_);
    posted.swap(posted_);
    dropped = takeCalls([](const Call&) { return true; });
    stopped_ = false;
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void(Timer&)> fn) {
    auto timer = std::make_shared<Timer>();
    // As on the phone platform, an interval of zero or less means a tenth of a
    // millisecond: a repeating timer due again at once would keep drain() busy forever.
    timer->interval_ = std::max(interval, 0.0001);
    timer->repeats_ = repeats;
    timer->fn_ = std::move(fn);
    timer->schedule();
    return timer;
}

void Timer::schedule() {
    // The pending call owns the timer, as the platform's run loop retains it.
    pending_ = RunLoop::main().dispatchAfter(interval_, [self = shared_from_this()] {
        self->pending_ = 0;
        if (!self->valid_) return;
        self->fire();
        if (self->valid_ && self->repeats_) {
            self->schedule();
        } else {
            self->valid_ = false;
        }
    });
}

void Timer::fire() {
    if (fn_) fn_(*this);
}

void Timer::invalidate() {
    valid_ = false;
    const RunLoop::CallId pending = std::exchange(pending_, 0);
    // Cancelling drops the loop's reference, which may be the last one.
    if (pending != 0) RunLoop::main().cancel(pending);
}

void TimerSource::resume() {
    if (timer_) return;
    timer_ = Timer::scheduled(interval_, true, [this](Timer&) {
        if (handler_) handler_();
    });
}

void TimerSource::cancel() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

}  // namespace kit
