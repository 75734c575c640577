#include "net/change_recorder.h"

#include <utility>

#include "net/change_ledger_file.h"

namespace mw {

kit::Error ChangeRecorder::unwritten() {
    return {kErrorDomain, 1, "the change could not be written down, and was not sent"};
}

kit::Error ChangeRecorder::withheld() {
    return {kErrorDomain, 2, "the change was held back, and was not sent"};
}

ChangeRecorder::ChangeRecorder(std::shared_ptr<ChangeLedgerFile> file, ChangeEntry entry)
    : file_(std::move(file)), entry_(std::move(entry)) {}

bool ChangeRecorder::entered() {
    entry_.sent = false;
    // Only what is sent must outlive a power cut; an entry that never left
    // only lets the next launch say so. One flush a change.
    return file_->put(entry_, false);
}

bool ChangeRecorder::leaving(const SigningClock& clock) {
    entry_.sent = true;
    entry_.sentAt = clock.seconds;
    entry_.onServerClock = clock.fromServer;
    entry_.deviceSentAt = clock.deviceSeconds;
    return file_->put(entry_);
}

}  // namespace mw
