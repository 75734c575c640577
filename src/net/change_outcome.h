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
        // Its reply was lost, and a read of the server's state is asked for.
        BeingConfirmed,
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

    // Whether the service took it: its own answer said so, or a read of its
    // state after the reply was lost showed it done. A screen ends either
    // the same way.
    bool accepted() const { return kind == Kind::Accepted || kind == Kind::FoundDone; }
};

// Whether a screen whose failure report puts its own words up for any failure
// but a cancellation has said `outcome` already: a change that never left, or
// a harmless one whose reply was lost.
inline bool saidByFailureReport(const ChangeOutcome& outcome) {
    return outcome.kind == ChangeOutcome::Kind::NeverSent || outcome.kind == ChangeOutcome::Kind::Unknown;
}

// Ends a screen's change by the service's word: `accepted(words)` where it
// took it (its answer, or found done after a lost reply), `refused(words)`
// where it said no. Answers whether the screen said it: the rest (being
// confirmed, unknown, never sent) is the ledger's to say.
template <class Accepted, class Refused>
bool endByAnswer(const ChangeOutcome& outcome, const Accepted& accepted, const Refused& refused) {
    if (outcome.accepted()) {
        accepted(outcome.words);
        return true;
    }
    if (outcome.kind != ChangeOutcome::Kind::Refused) return false;
    refused(outcome.words);
    return true;
}

// Whether `task` carried the change a screen tags with one of `tags`.
template <class... Tags>
bool carries(const std::shared_ptr<kit::DataTask>& task, const Tags&... tags) {
    return task && (task->hasTag(tags) || ...);
}

}  // namespace mw
