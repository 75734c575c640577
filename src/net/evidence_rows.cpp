/*
 * Tells from the server's records whether a change was made, either by a row that matches it or by
 * counting. For counting, rows are reduced to a time in seconds and a subject, and a change's send
 * to the window its record would fall in. RecordCount groups and sorts both when built, and
 * judge() then only searches. A row that lacks its time or subject is not dropped but counted as a
 * possible record.
 */
#include "net/evidence_rows.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/format.h"
#include "net/change_entry.h"
#include "net/reply.h"

namespace mw {

namespace {

// Whole fen as text: the records write amounts with two decimals.
std::string wholeFen(double amount) {
    // Rounds rather than truncates: 0.29 * 100 is slightly under 29 as a double, and cutting it
    // would give "28".
    return std::to_string(std::llround(amount * 100));
}

std::size_t countWithin(const std::vector<double>& sorted, double from, double to) {
    // spansWithin() asks for an inverted range when its spans are longer than the window: window
    // 10 to 20 and length 15 give 10 to 5, which holds none.
    if (from > to) return 0;
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), from);
    const auto last = std::upper_bound(first, sorted.end(), to);
    return static_cast<std::size_t>(last - first);
}

// How many spans of the given starts and lengths meet `window`, or lie
// wholly in it.
std::size_t spansMeeting(const std::map<double, std::vector<double>>& starts, const RecordSpan& window) {
    std::size_t count = 0;
    // A span that only touches the window meets it: for length 10 and window 100 to 120, starts
    // from 90 to 120 count, both included.
    for (const auto& [length, sorted] : starts) count += countWithin(sorted, window.from - length, window.to);
    return count;
}
std::size_t spansWithin(const std::map<double, std::vector<double>>& starts, const RecordSpan& window) {
    std::size_t count = 0;
    // For the same numbers, only starts from 100 to 110 keep the whole span inside.
    for (const auto& [length, sorted] : starts) count += countWithin(sorted, window.from, window.to - length);
    return count;
}

}  // namespace

ChangeLedger::Evidence shownIn(const kit::Value& rows,
                               const std::function<bool(const kit::Value& row)>& matches) {
    if (!rows.isArray()) return ChangeLedger::Evidence::CannotTell;
    for (const auto& row : rows.items()) {
        if (matches(row)) return ChangeLedger::Evidence::Shown;
    }
    return ChangeLedger::Evidence::NotShown;
}

std::string amountSubject(const std::string& sent) {
    // An amount as typed that is no plain decimal ("100.5.5") is matched with
    // no record: what the server made of it cannot be told, and it is asked
    // about by name.
    if (!plainDecimalAmount(sent)) return "";
    const double amount = kit::doubleValue(sent);
    // Bounded before wholeFen(), as llround() gives no defined result for a number too large for
    // its type.
    if (!std::isfinite(amount) || amount <= 0 || amount > static_cast<double>(kReplyNumberLimit)) return "";
    return wholeFen(amount);
}

std::optional<std::string> recordedAmount(const kit::Value& amount) {
    const auto text = replyText(amount);
    if (!text || text->empty()) return std::nullopt;
    return wholeFen(replyDouble(amount));
}

std::optional<double> recordedAt(const kit::Value& time) {
    const kit::Value millis = time["time"];
    if (!replyText(millis)) return std::nullopt;
    const double at = replyDouble(millis);
    if (at <= 0) return std::nullopt;
    return at / 1000;
}

RecordedRow amountRecord(const kit::Value& row) {
    return {.at = recordedAt(row["time"]), .subject = recordedAmount(row["amount"])};
}

bool sendAgrees(const ChangeLedger::Entry& entry) {
    return entry.onServerClock &&
           std::fabs(entry.sentAt - entry.deviceSentAt) <= ChangeLedger::kClockTolerance;
}

bool readAgrees(const SigningClock& read) {
    return read.fromServer && std::fabs(read.seconds - read.deviceSeconds) <= ChangeLedger::kClockTolerance;
}

RecordSpan recordSpan(double sentAt, double reach, double slack) {
    return {sentAt - slack, sentAt + reach + slack};
}

std::optional<RecordSpan> recordSpan(const ChangeLedger::Entry& entry, double reach) {
    if (!sendAgrees(entry)) return std::nullopt;
    return recordSpan(entry.sentAt, reach, ChangeLedger::kClockTolerance);
}

bool olderThan(const std::vector<RecordedRow>& page, double from) {
    // all_of() is true of an empty page, hence the first test; one undated row makes the answer
    // false.
    return !page.empty() && std::all_of(page.begin(), page.end(),
                                        [from](const RecordedRow& row) { return row.at && *row.at < from; });
}

RecordCount::RecordCount(const std::vector<RecordedRow>& rows, const std::vector<KnownChange>& known) {
    for (const auto& row : rows) {
        Stamps& stamps = row.subject ? records_[*row.subject] : unnamed_;
        if (row.at) {
            stamps.all.push_back(*row.at);
        } else {
            ++stamps.undated;
        }
    }
    const auto sort = [](Stamps& stamps) {
        // unique() drops only equal neighbours, so the sort comes first: 3, 1, 3 leaves 1, 3 in
        // `distinct`.
        std::sort(stamps.all.begin(), stamps.all.end());
        stamps.distinct = stamps.all;
        stamps.distinct.erase(std::unique(stamps.distinct.begin(), stamps.distinct.end()),
                              stamps.distinct.end());
    };
    for (auto& [subject, stamps] : records_) sort(stamps);
    sort(unnamed_);
    for (const auto& change : known) {
        Spans& spans = known_[change.subject];
        if (!change.span) {
            // Even an accepted change lands only here without a span: it cannot vouch for a record
            // in a given window.
            ++spans.anywhere;
            continue;
        }
        const double length = change.span->to - change.span->from;
        // Spans of one length sorted by start are sorted by end too, which lets countWithin() find
        // them by their starts alone.
        spans.may[length].push_back(change.span->from);
        if (change.made) spans.made[length].push_back(change.span->from);
    }
    for (auto& [subject, spans] : known_) {
        for (auto& [length, starts] : spans.may) std::sort(starts.begin(), starts.end());
        for (auto& [length, starts] : spans.made) std::sort(starts.begin(), starts.end());
    }
}

std::size_t RecordCount::possiblyIn(const Stamps& stamps, const RecordSpan& window) {
    return countWithin(stamps.all, window.from, window.to) + stamps.undated;
}

ChangeLedger::Evidence RecordCount::judge(const std::string& subject, const RecordSpan& window) const {
    static const Stamps none;
    static const Spans nobody;
    const auto records = records_.find(subject);
    const Stamps& stamps = records == records_.end() ? none : records->second;
    const auto changes = known_.find(subject);
    const Spans& spans = changes == known_.end() ? nobody : changes->second;

    // The low count, for Shown; `possible` below is the high one, with repeats and undated rows,
    // for NotShown.
    const std::size_t shown = countWithin(stamps.distinct, window.from, window.to);
    // Every change that may have made a record there; the judged one is
    // among them.
    const std::size_t known = spans.anywhere + spansMeeting(spans.may, window);
    // The count is unsigned, so taking one from zero would wrap to a huge number.
    const std::size_t others = known > 0 ? known - 1 : 0;
    // Take two changes of one subject with the same window: two distinct records give 2 > 1, Shown
    // for either, while a single one gives 1 > 1 and goes on to the next test.
    if (shown > others) return ChangeLedger::Evidence::Shown;
    const std::size_t possible = possiblyIn(stamps, window) + possiblyIn(unnamed_, window);
    // With that single record, the change is NotShown if the other was accepted (1 == 1), and
    // cannot be told if it was not (1 against 0). An accepted change whose record is absent also
    // ends in CannotTell (0 against 1).
    if (possible == spansWithin(spans.made, window)) return ChangeLedger::Evidence::NotShown;
    return ChangeLedger::Evidence::CannotTell;
}

}  // namespace mw
