#pragma once

#include <memory>
#include <string>

#include "kit/net/data_task.h"

namespace mw {

// How a change the client sent ended, as the ledger of changes knows it.
struct ChangeOutcome {
    enum class Kind {
        // The service answered and took it.
        Accepted,
        // The service answered and refused it, in its own words.
        Refused,
        // Its reply was lost, and a read of the server's state showed it done.
        FoundDone,
        // Its reply was lost, and a read past any delay showed it not done.
        FoundNotDone,
        // Its reply was lost, and what could be read tells nothing yet.
        Unknown,
        // It never left the phone: nothing was done.
        NeverSent,
    };

    Kind kind = Kind::Unknown;
    // What the person is to read of it: the service's words for an answer, an
    // accepted reply's for one found done, the ledger's for the rest.
    std::string words;
};

// Whether `outcome` says that the change `task` carried, tagged with one of
// `tags`, was found done: what a screen that sent it ends as an accepted reply
// would end it.
template <class... Tags>
bool foundDone(const ChangeOutcome& outcome, const std::shared_ptr<kit::DataTask>& task,
               const Tags&... tags) {
    return outcome.kind == ChangeOutcome::Kind::FoundDone && task && (task->hasTag(tags) || ...);
}

}  // namespace mw
