#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "net/change_ledger.h"

namespace mw {

// The read of the server's state that shows whether a change whose reply was
// lost was done: what to ask, and how its reply shows the change.
struct ChangeEvidence {
    std::string operation;
    // The read of page `page` (from 1) of what shows it.
    std::function<kit::Parameters(const ChangeLedger::Entry& entry, int page)> query;
    // For a list read in pages: how many rows a page of it holds. A page
    // that does not show the change is followed by the next while pages hold
    // rows, whatever order the list keeps. Empty for a read of one page.
    std::function<std::size_t(const kit::Value& reply)> rowsOn;
    // Shown, not shown, or cannot tell: a reply without the list (or the
    // member) that would show it tells nothing.
    std::function<ChangeLedger::Evidence(const ChangeLedger::Entry& entry, const kit::Value& reply)> shows;
};

// Pages of one list read for one change at the most: past them, the read
// cannot tell.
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
