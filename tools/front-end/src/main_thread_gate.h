#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "kit/foundation/run_loop.h"

namespace frontend {

// The way in from the front end's server threads: everything in kit lives on
// the main run loop, so a handler posts its work there and waits for the
// result. A call gives up after its time-out, or at once when the gate is
// closed (the program is stopping and the loop runs no more); work that has
// not started by then never runs.
class MainThreadGate {
  public:
    explicit MainThreadGate(kit::RunLoop& loop, std::chrono::milliseconds timeout = std::chrono::seconds(10))
        : loop_(loop), timeout_(timeout), state_(std::make_shared<State>()) {}

    // Runs `work` on the loop and answers its result; nullopt when the gate
    // is closed or the loop did not get to it in time. An exception the work
    // throws comes out of call() on the calling thread.
    template <class T>
    std::optional<T> call(std::function<T()> work) {
        auto pending = std::make_shared<Pending<T>>();
        {
            std::lock_guard lock(state_->mutex);
            if (state_->closed) return std::nullopt;
        }
        loop_.post([state = state_, pending, work = std::move(work)] {
            {
                std::lock_guard lock(state->mutex);
                if (pending->abandoned || state->closed) return;
                pending->started = true;
            }
            std::optional<T> result;
            std::exception_ptr failure;
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(state->mutex);
                pending->result = std::move(result);
                pending->failure = failure;
                pending->done = true;
            }
            state->wake.notify_all();
        });
        std::unique_lock lock(state_->mutex);
        const bool finished = state_->wake.wait_for(
            lock, timeout_, [&] { return pending->done || (state_->closed && !pending->started); });
        if (!finished || !pending->done) {
            pending->abandoned = true;
            return std::nullopt;
        }
        if (pending->failure) std::rethrow_exception(pending->failure);
        return std::move(pending->result);
    }

    // Every waiting call that has not started gives up; later calls answer
    // nullopt at once.
    void close() {
        {
            std::lock_guard lock(state_->mutex);
            state_->closed = true;
        }
        state_->wake.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool closed = false;
    };
    template <class T>
    struct Pending {
        bool started = false;
        bool done = false;
        bool abandoned = false;
        std::optional<T> result;
        std::exception_ptr failure;
    };

    kit::RunLoop& loop_;
    std::chrono::milliseconds timeout_;
    // Shared with the posted work, which may outlive the gate.
    std::shared_ptr<State> state_;
};

}  // namespace frontend
