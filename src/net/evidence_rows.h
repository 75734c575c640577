#pragma once

#include <functional>
#include <string>

#include "kit/foundation/json.h"
#include "net/change_ledger.h"

namespace mw {

// How a row of the server's records is matched with a change the ledger
// holds: the reads that show changes share these.

// Whole fen apart at the most: the records write amounts with two decimals.
bool sameAmount(const std::string& sent, const kit::Value& recorded);

// Whether a list of rows shows the change: one row `matches` it; none does
// (not shown); or it is no list at all (a reply of another shape, the list
// missing or null), which tells nothing.
ChangeLedger::Evidence shownIn(const kit::Value& rows,
                               const std::function<bool(const kit::Value& row)>& matches);

// A record's time (an object whose "time" is milliseconds on the server's
// clock) at or after the send, which the server's clock gives to the second.
bool recordedSince(const kit::Value& time, double sentAt);

}  // namespace mw
