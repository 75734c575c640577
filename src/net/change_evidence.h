#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "net/change_ledger.h"
#include "net/evidence_rows.h"

namespace mw {

// The read of the server's state that shows whether a change whose reply was
// lost was done: what to ask, and how its reply shows the change. Unknown
// changes whose reads are the same (the same kind, the same user) share one.
//
// Two ways to show it: by what the change acted on and the state it left it
// in (`shows`), or, for records made at every such change, by the records
// made since it was sent, counted against the changes the ledger knows
// (`subjectOf` and `recorded`).
struct ChangeEvidence {
    std::string operation;
    // The read of page `page` (from 1) of what shows it.
    std::function<kit::Parameters(const ChangeLedger::Entry& entry, int page)> query;
    // The list a reply holds, for a read of a list: anything but a list there
    // (missing, null, another type) is a reply of another shape, which tells
    // nothing. Empty for a read of one reply, which `shows` reads whole.
    std::function<kit::Value(const kit::Value& reply)> listOf = nullptr;
    // Whether the list comes in pages: the next is asked while a page holds
    // rows and the read has not yet seen what it needs. Lists come newest
    // first: records read by time stop at a page wholly older than any record
    // the changes read for could have made, unless the list has shown itself
    // to come in another order.
    bool paged = false;

    // By state: whether a reply (a page) shows `entry`. Shown; cannot tell
    // where it holds what the change leads to but what another's doing leads
    // to as well, or lacks what would show it; not shown where it holds
    // nothing of the change.
    std::function<ChangeLedger::Evidence(const ChangeLedger::Entry& entry, const kit::Value& reply)> shows =
        nullptr;

    // By time: what a change's record is of (its amount, its bid); empty
    // where the entry lacks it, and nothing shows the change.
    std::function<std::string(const ChangeLedger::Entry& entry)> subjectOf = nullptr;
    // A row as a record of that.
    std::function<RecordedRow(const kit::Value& row)> recorded = nullptr;
    // Whether a record of the subject is the person's own doing through the
    // client: not a tender's, for the person's own tender robot tenders on
    // the same bids. Where it is not, a record the client's changes do not
    // explain cannot tell, and only their absence shows anything.
    bool tellsApart = true;

    bool byTime() const { return recorded != nullptr; }
};

// Pages of one list read for the changes it is read for at the most: past
// them, the read cannot tell. A read by time stops well before, at the page
// older than the changes; the rest read to the list's end, which this many
// pages of the longest list a person keeps reach.
inline constexpr int kMaximumEvidencePages = 50;

// The evidence of `operation`'s changes; nullptr where the client has no read
// that shows them (such an outcome stays unknown until the person confirms a
// new send).
const ChangeEvidence* evidenceFor(std::string_view operation);

// The evidence of money taken from the balance for a bid, a transfer or a
// bill (the withdrawal's is the table's own).
std::vector<ChangeEvidence> moneyEvidence();
// The evidence of records made: a loan, an application, an offer answered.
std::vector<ChangeEvidence> recordEvidence();

}  // namespace mw
