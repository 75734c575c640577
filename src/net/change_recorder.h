#pragma once

#include <memory>

#include "kit/net/error.h"
#include "net/change_entry.h"
#include "net/signing_clock.h"

namespace mw {

class ChangeLedgerFile;

// Writes one change into the ledger's file on the thread that sends it, so
// that the main loop never waits for the disk: entered before the server's
// clock is asked for, sent once signed and before its bytes go. A change
// that cannot be written down is not sent.
class ChangeRecorder {
  public:
    // The error a change that could not be written down ends with: it never
    // left.
    static constexpr const char* kErrorDomain = "mw.ledger";
    static kit::Error unwritten();
    // The error a change held back before it went ends with: the person did
    // not confirm it, or it could not go once they had.
    static kit::Error withheld();

    ChangeRecorder(std::shared_ptr<ChangeLedgerFile> file, ChangeEntry entry);

    bool entered();
    bool leaving(const SigningClock& clock);

  private:
    std::shared_ptr<ChangeLedgerFile> file_;
    ChangeEntry entry_;
};

}  // namespace mw
