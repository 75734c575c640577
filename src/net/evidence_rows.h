#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// How a row of the server's records is matched with a change the ledger
// holds: the reads that show changes share these.

// Whole fen apart at the most: the records write amounts with two decimals.
bool sameAmount(const std::string& sent, const kit::Value& recorded);

// A record's time (an object whose "time" is milliseconds on the server's
// clock) at or after the send, which the server's clock gives to the second.
bool recordedSince(const kit::Value& time, double sentAt);

}  // namespace mw
