#pragma once

#include "net/change_ledger.h"

namespace mw {

// How the ledger of changes speaks to the person: a banner for what it says,
// an alert for what it asks (taken away when what it asks no longer stands)
// and for what it tells in words that stay.
ChangeLedger::Voice changeLedgerVoice();

}  // namespace mw
