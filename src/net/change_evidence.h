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
    std::function<kit::Parameters(const ChangeLedger::Entry& entry)> query;
    std::function<bool(const ChangeLedger::Entry& entry, const kit::Value& reply)> shows;
};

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
