#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "net/change_ledger.h"
#include "net/signing_clock.h"

namespace mw {

// How a row of the server's records is matched with a change the ledger
// holds: the reads that show changes share these.

// Whether a list of rows shows the change: one row `matches` it; none does
// (not shown); or it is no list at all (a reply of another shape, the list
// missing or null), which tells nothing.
ChangeLedger::Evidence shownIn(const kit::Value& rows,
                               const std::function<bool(const kit::Value& row)>& matches);

// An amount as records are compared by it: whole fen, as text. Empty for an
// entry sent without one, with one that is no plain decimal, or with none
// above zero: such an entry is never matched with a record.
std::string amountSubject(const std::string& sent);
// A record's amount the same way; nothing where the row has none.
std::optional<std::string> recordedAmount(const kit::Value& amount);
// A record's time (an object whose "time" is milliseconds on the records'
// clock) in seconds; nothing where the row has none, or one that is no time.
std::optional<double> recordedAt(const kit::Value& time);

// A row of records that shows changes by when it was made.
struct RecordedRow {
    // Seconds on the records' clock; nothing where the row does not say.
    std::optional<double> at;
    // What it is of (the amount, the bid); nothing where the row does not say.
    std::optional<std::string> subject;
};

// A row of the records that name an amount and when it was made (the
// withdrawals, the over-limit applications).
RecordedRow amountRecord(const kit::Value& row);

// Whether a send was timed by the server's clock and the device's clock, as it
// signed, bears that time out: only then does its time place its record. A
// time fetch answered by a host a day off would place it among the day's
// records.
bool sendAgrees(const ChangeLedger::Entry& entry);
// Whether a read was signed with the server's time and the device's clock
// bears it out.
bool readAgrees(const SigningClock& read);

// Seconds on the records' clock between which a record is stamped.
struct RecordSpan {
    double from = 0;
    double to = 0;
};

// Where the record of a change signed at `sentAt` on the server's clock is
// stamped, if it made one: from a tolerance (`slack`) before the send, as the
// host that stamps records may be behind the one that gave the time, to
// `reach` and the slack after it.
RecordSpan recordSpan(double sentAt, double reach, double slack);
// The same for an entry, with the tolerance as its slack; nothing where its
// send's clocks do not agree (it may lie anywhere).
std::optional<RecordSpan> recordSpan(const ChangeLedger::Entry& entry, double reach);

// Whether a page of records is wholly older than `from`: each of its rows
// says when it was made, and each was before it.
bool olderThan(const std::vector<RecordedRow>& page, double from);

// A change of the user's the ledger knows, whose record a read may hold.
struct KnownChange {
    std::string subject;
    // Where its record may lie; nothing where it may lie anywhere.
    std::optional<RecordSpan> span;
    // It surely made its record before the read: the service had accepted it
    // when the read went out.
    bool made = false;
};

// The records a read found of one kind, counted against the changes the
// ledger knows of that kind, so that each change is judged in logarithmic
// time, however many there are.
//
// A record is a change's only where the records outnumber every other change
// that may have made one: shown only when, even if every other known change
// of the subject whose record may lie in its window made one there, a record
// is left over. Not shown only when every record that may be of the subject
// in the window (one that does not say its time or what it is of among them)
// is a change's the service accepted before the read, whose record surely
// lies there; no record at all is not shown. Anything else cannot tell.
class RecordCount {
  public:
    RecordCount(const std::vector<RecordedRow>& rows, const std::vector<KnownChange>& known);

    // What the records say of a change of `subject` whose record would lie
    // in `window`. The change itself is among the known ones, with a span
    // that meets its window (or none).
    ChangeLedger::Evidence judge(const std::string& subject, const RecordSpan& window) const;

  private:
    // Sorted times.
    struct Stamps {
        std::vector<double> all;
        // The same record read twice (a page shifted by a record made between
        // two reads) counts once where records show a change.
        std::vector<double> distinct;
        std::size_t undated = 0;
    };
    // The starts of spans, by their length.
    struct Spans {
        std::map<double, std::vector<double>> may;
        std::map<double, std::vector<double>> made;
        std::size_t anywhere = 0;
    };
    // The records that may lie in `window`: those that do not say when they
    // were made among them.
    static std::size_t possiblyIn(const Stamps& stamps, const RecordSpan& window);

    std::map<std::string, Stamps> records_;
    // Records that do not say what they are of.
    Stamps unnamed_;
    std::map<std::string, Spans> known_;
};

}  // namespace mw
