#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit {

class Timer;
namespace testing {
class Aside;
class StepWatch;
}  // namespace testing

// The one main loop. Everything the client does runs on it: posted tasks,
// delayed calls, timers and the completions of background work and requests.
//
// Two modes: in the application the loop waits on the real clock and the
// background lane is a worker thread; under a manual clock (tests) nothing
// happens until the test calls drain() or advance(), and background work runs
// in order with the loop's tasks, on a thread the loop waits for, so results
// are deterministic.
class RunLoop {
  public:
    using Task = std::function<void()>;
    using CallId = std::uint64_t;

    static RunLoop& main();

    // Runs fn on the loop as soon as possible, after the tasks already posted.
    // Safe to call from any thread.
    void post(Task fn);

    // Runs fn once `seconds` from now. The id cancels it.
    CallId dispatchAfter(double seconds, Task fn);
    void cancel(CallId id);

    // A delayed call that replaces any pending one with the same target and key
    // (the platform's cancel-previous-perform-requests).
    void performAfter(const void* target, const std::string& key, double seconds, Task fn);
    void cancelPrevious(const void* target, const std::string& key);
    void cancelPrevious(const void* target);

    // Work off the main loop; its result comes back with post().
    void dispatchGlobal(Task work);

    // Runs everything that is due now (posted tasks and due calls), including
    // what those tasks post in turn. Returns the number of tasks run.
    int drain();
    // Moves the manual clock forward, running every call that falls due in
    // time order with the clock set to its due time. Under a real clock this
    // only drains.
    void advance(double seconds);
    // Runs due work until `done` holds or `timeoutSeconds` of real time pass,
    // waiting for tasks posted from other threads. For tests over real sockets.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // The application's loop: runs due work and waits on the clock for more
    // until stop(), which ends it before its next task: what is still pending
    // stays so. A stop() that comes while no run() is going on (a signal during
    // start-up) ends the next run() before it runs anything, so it is never
    // lost; run() takes the stop up as it returns.
    void run();
    // Safe to call from any thread.
    void stop();

    // Seconds until the next pending delayed call, or a negative number.
    double nextDueIn() const;
    std::size_t pendingCount() const;
    // Drops every pending task and call, and a stop no run() took up (between tests).
    void reset();

    // ---- Turns
    // Called by run(), on the loop's thread, after each turn that ran work and
    // before the loop waits again: the moment a display would redraw. One
    // observer at a time; an empty one removes it, and so does reset().
    void setTurnObserver(Task observer) { turnObserver_ = std::move(observer); }

    // Whether background work runs on the loop (tests) or on a worker thread.
    void setBackgroundInline(bool inlineOnLoop) { backgroundInline_ = inlineOnLoop; }
    bool backgroundInline() const { return backgroundInline_; }
    bool isMainThread() const;

    ~RunLoop();

  private:
    friend class testing::Aside;
    friend class testing::StepWatch;
    RunLoop();
    // Runs one task of the loop, through the tests' watch of each turn when
    // one is set (kit/testing/step_watch.h): a test of the application's
    // code must not be able to turn it off.
    void runTask(Task& task);
    std::function<void(Task&)> taskWatch_;
    // Runs `work` on a thread beside the caller's and waits for it: how the
    // tests run, in order, work the application does beside the main thread (the
    // background lane under a manual clock, a transport's preparing and
    // reading). The application would not have waited, so the time the
    // calling thread waits here is kept apart, for the tests' bound on a
    // main-loop turn to leave out: asideWaitSeconds() is its total so far.
    // Private, and reached by the tests through kit/testing/aside.h: a wait
    // the bound leaves out must never be one the application makes.
    static void runAsideAndWait(const std::function<void()>& work);
    static double asideWaitSeconds();
    struct Call {
        CallId id;
        double due;
        std::uint64_t order;
        const void* target;
        std::string key;
        Task fn;
    };
    bool runOneDue(double now);
    template <class Pred>
    std::vector<Task> takeCalls(Pred pred);
    bool popPosted(Task& out);
    // Whether a stop is pending, taking it up.
    bool takeStop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> posted_;
    std::vector<Call> calls_;
    CallId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    bool stopped_ = false;
    bool backgroundInline_ = false;
    std::thread::id mainThread_;
    Task turnObserver_;

    // The background lane of the application: one worker, tasks in order.
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::deque<Task> workerQueue_;
    std::thread worker_;
    bool workerStop_ = false;
};

// A repeating or one-shot timer on the main loop. As on the phone platform the
// loop keeps a scheduled timer alive until it is invalidated (or, for a
// one-shot timer, has fired).
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void(Timer&)> fn);
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    void fire();

  private:
    void schedule();
    double interval_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    RunLoop::CallId pending_ = 0;
    std::function<void(Timer&)> fn_;
};

// A one-second timer source for countdowns: ticks every `interval` seconds from
// resume() until cancel(). Ticks run on the main loop.
class TimerSource {
  public:
    explicit TimerSource(double interval = 1.0) : interval_(interval) {}
    ~TimerSource() { cancel(); }
    void setEventHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void resume();
    void cancel();
    bool isRunning() const { return timer_ != nullptr; }

  private:
    double interval_;
    std::function<void()> handler_;
    std::shared_ptr<Timer> timer_;
};

// Convenience: the main loop's dispatch_after.
inline RunLoop::CallId dispatchAfter(double seconds, RunLoop::Task fn) {
    return RunLoop::main().dispatchAfter(seconds, std::move(fn));
}

// Slow work (a key derived, a sealed file written) off the main loop, its
// result handed to `done` on the main loop: dispatch_async to a global queue
// and back to the main one.
template <class Work, class Done>
void dispatchGlobalThen(Work work, Done done) {
    RunLoop::main().dispatchGlobal([work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        RunLoop::main().post(
            [result = std::move(result), done = std::move(done)]() mutable { done(std::move(result)); });
    });
}

}  // namespace kit
