#pragma once

#include <utility>

#include "kit/foundation/main_loop_turn.h"

namespace kit::testing {

// Work of a test's own that a step of the person's happens to hold (a
// sweep's clean-up, a stand-in server making its reply): it is no turn of
// the client's, so neither its blocking calls nor its work count against one.
class NotTheClients {
  public:
    template <class Work>
    static auto run(Work&& work) {
        struct Back {
            int depth = MainLoopTurn::leave();
            ~Back() { MainLoopTurn::enter(depth); }
        } back;
        return std::forward<Work>(work)();
    }
};

}  // namespace kit::testing
