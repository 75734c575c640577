#include "net/change_evidence_reader.h"

#include "kit/foundation/object.h"
#include "kit/net/http_request.h"
#include "net/change_evidence.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/reply.h"
#include "net/server_settings.h"

namespace mw {

namespace {

using Evidence = ChangeLedger::Evidence;

// The changes whose evidence is one read: the same kind, and the same first
// page asked for.
std::string readKey(const ChangeEvidence& evidence, const ChangeLedger::Entry& entry) {
    std::string key = evidence.operation;
    for (const auto& [name, value] : evidence.query(entry, 1)) {
        key += '\n';
        key += name;
        key += '=';
        key += value;
    }
    return key;
}

// A change read by time whose send the device's clock does not bear out: no
// read will ever place its record.
bool neverPlaced(const ChangeEvidence& evidence, const ChangeLedger::Entry& entry) {
    return evidence.byTime() && entry.onServerClock && !sendAgrees(entry);
}

}  // namespace

void ChangeEvidenceReader::ask(std::uint64_t entry, const ChangeEvidence& evidence) {
    if (asking(entry)) return;
    const auto found = ledger_.entry(entry);
    if (!found || found->state != ChangeLedger::State::Unknown) return;
    // Nothing a read could show would settle it: no read goes for it.
    if (neverPlaced(evidence, *found)) return ledger_.readBack(entry, Evidence::CannotTell, std::nullopt);
    const std::string key = readKey(evidence, *found);
    if (pastTheBound_.contains(key)) return ledger_.readBack(entry, Evidence::CannotTell, std::nullopt);
    if (const auto out = tasks_.find(key); out != tasks_.end()) {
        Read& read = reads_.at(out->second);
        // Its first page is in: this change's record may have been made since,
        // on a page already read. A read of its own follows this one.
        if (read.page > 1) {
            read.waiting.push_back(entry);
        } else {
            read.entries.push_back(*found);
            read.found.emplace_back();
        }
        asked_.emplace(entry, key);
        return;
    }
    start(evidence, *found, key);
}

void ChangeEvidenceReader::start(const ChangeEvidence& evidence, const ChangeLedger::Entry& first,
                                 const std::string& key) {
    Read read;
    read.evidence = &evidence;
    read.key = key;
    read.querying = first;
    read.entries.push_back(first);
    for (const auto& other : ledger_.unknownOf(evidence.operation, first.userId)) {
        if (other.id == first.id || asking(other.id) || neverPlaced(evidence, other)) continue;
        if (readKey(evidence, other) == key) read.entries.push_back(other);
    }
    read.found.resize(read.entries.size());
    if (evidence.byTime()) {
        for (const auto& accepted : ledger_.acceptedOf(evidence.operation, first.userId))
            read.acceptedBefore.insert(accepted.id);
    }
    const std::uint64_t task = send(read);
    // Offline nothing goes: the next check asks again.
    if (task == 0) return;
    for (const auto& each : read.entries) asked_.emplace(each.id, key);
    tasks_[key] = task;
    reads_.emplace(task, std::move(read));
}

std::uint64_t ChangeEvidenceReader::send(const Read& read) {
    if (!client_) {
        client_ = kit::make<NetWorkClient>();
        client_->delegate = std::weak_ptr<HTTPClientDelegate>(shared_from_this());
    }
    const auto task = client_->requestGet(kServicePath, read.evidence->query(read.querying, read.page));
    return task ? task->identifier() : 0;
}

void ChangeEvidenceReader::httpResponseSuccess(NetWorkClient& client,
                                               const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Json& reply) {
    std::optional<Read> taken = take(task);
    if (!taken) return;
    Read read = std::move(*taken);
    const kit::Value value(reply);
    // A refused read shows nothing either way.
    if (!isSuccess(value)) return finish(std::move(read), Evidence::CannotTell);
    const std::optional<SigningClock> clock = client.signingClock();
    if (read.page == 1) read.firstReadAt = clock;
    read.clocksAgree = read.clocksAgree && clock && readAgrees(*clock);
    const ChangeEvidence& evidence = *read.evidence;
    const kit::Value list = evidence.listOf ? evidence.listOf(value) : kit::Value();
    if (evidence.listOf && !list.isArray()) return finish(std::move(read), Evidence::CannotTell);
    if (read.page == 1 && evidence.byTime()) placeWindows(read);
    const bool more = takeIn(read, value, list);
    if (!evidence.paged || list.size() == 0 || !more) {
        const Verdicts verdicts = evidence.byTime() ? judgeByTime(read) : judgeByState(read);
        return finish(std::move(read), verdicts);
    }
    if (read.page >= kMaximumEvidencePages) {
        if (!evidence.byTime()) pastTheBound_.insert(read.key);
        return finish(std::move(read), Evidence::CannotTell);
    }
    ++read.page;
    const std::uint64_t next = send(read);
    if (next == 0) return finish(std::move(read), Evidence::CannotTell);
    tasks_[read.key] = next;
    reads_.emplace(next, std::move(read));
}

void ChangeEvidenceReader::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Error&) {
    if (std::optional<Read> read = take(task)) finish(std::move(*read), Evidence::CannotTell);
}

void ChangeEvidenceReader::placeWindows(Read& read) {
    // A send only the device timed is placed on the server's clock by the
    // read's offset, where the read's clocks agree, and its window is wider
    // by the tolerance the device's clock may have drifted by since.
    const bool placeable = read.firstReadAt && readAgrees(*read.firstReadAt);
    read.windows.clear();
    for (const auto& entry : read.entries) {
        if (entry.onServerClock) {
            read.windows.push_back(recordSpan(entry, ChangeLedger::kSettleMargin));
            continue;
        }
        const auto placed = placeable ? ledger_.entryAtRead(entry.id, read.firstReadAt) : std::nullopt;
        if (placed) {
            read.windows.push_back(
                recordSpan(placed->sentAt, ChangeLedger::kSettleMargin, 2 * ChangeLedger::kClockTolerance));
        } else {
            read.windows.emplace_back();
        }
    }
}

bool ChangeEvidenceReader::takeIn(Read& read, const kit::Value& reply, const kit::Value& list) {
    const ChangeEvidence& evidence = *read.evidence;
    if (!evidence.byTime()) {
        bool more = false;
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            if (read.found[i]) continue;
            const Evidence shown = evidence.shows(read.entries[i], reply);
            if (shown == Evidence::NotShown) {
                more = true;
            } else {
                read.found[i] = shown;
            }
        }
        return more;
    }
    std::vector<RecordedRow> page;
    for (const auto& row : list.items()) page.push_back(evidence.recorded(row));
    for (const auto& row : page) {
        if (!row.at) continue;
        read.rising = read.rising || (read.lastAt && *row.at > *read.lastAt);
        read.lastAt = row.at;
    }
    read.rows.insert(read.rows.end(), page.begin(), page.end());
    // Nothing more to read where no change can be placed.
    std::optional<double> earliest;
    for (const auto& window : read.windows) {
        if (window && (!earliest || window->from < *earliest)) earliest = window->from;
    }
    if (!read.clocksAgree || !earliest) return false;
    return read.rising || !olderThan(page, *earliest);
}

ChangeEvidenceReader::Verdicts ChangeEvidenceReader::judgeByTime(const Read& read) const {
    const ChangeEvidence& evidence = *read.evidence;
    const std::string& user = read.querying.userId;
    // Every change of the kind the ledger knows may have made a record: one
    // it accepted within its reply's time-out, one unknown within the
    // margin, one still out (or timed by the device alone) anywhere.
    std::vector<KnownChange> known;
    for (const auto& accepted : ledger_.acceptedOf(evidence.operation, user)) {
        const auto span = recordSpan(accepted, kit::HttpRequest::kDefaultTimeout);
        known.push_back({.subject = evidence.subjectOf(accepted),
                         .span = span,
                         .made = span.has_value() && read.acceptedBefore.contains(accepted.id)});
    }
    std::unordered_set<std::uint64_t> unknown;
    for (const auto& each : ledger_.unknownOf(evidence.operation, user)) {
        unknown.insert(each.id);
        known.push_back({.subject = evidence.subjectOf(each),
                         .span = recordSpan(each, ChangeLedger::kSettleMargin),
                         .made = false});
    }
    for (const auto& each : ledger_.entries()) {
        if (each.state == ChangeLedger::State::Out && each.operation == evidence.operation &&
            each.userId == user)
            known.push_back({.subject = evidence.subjectOf(each), .span = std::nullopt, .made = false});
    }
    const RecordCount count(read.rows, known);
    Verdicts verdicts;
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        const auto& entry = read.entries[i];
        // Settled meanwhile.
        if (!unknown.contains(entry.id)) continue;
        const std::string subject = evidence.subjectOf(entry);
        const auto& window = read.windows[i];
        Evidence shown = Evidence::CannotTell;
        if (read.clocksAgree && window && !subject.empty()) shown = count.judge(subject, *window);
        // A row may be another change's where the kind's rows cannot tell two
        // apart, or where accepted changes the ledger let go could have made it.
        const auto now = ledger_.entry(entry.id);
        if (shown == Evidence::Shown && (!evidence.tellsApart || (now && now->crowded)))
            shown = Evidence::CannotTell;
        verdicts.emplace_back(entry.id, shown);
    }
    return verdicts;
}

ChangeEvidenceReader::Verdicts ChangeEvidenceReader::judgeByState(const Read& read) const {
    Verdicts verdicts;
    for (std::size_t i = 0; i < read.entries.size(); ++i)
        verdicts.emplace_back(read.entries[i].id, read.found[i].value_or(Evidence::NotShown));
    return verdicts;
}

void ChangeEvidenceReader::finish(Read read, Evidence all) {
    Verdicts verdicts;
    for (const auto& entry : read.entries) verdicts.emplace_back(entry.id, all);
    finish(std::move(read), verdicts);
}

void ChangeEvidenceReader::finish(Read read, const Verdicts& verdicts) {
    // No longer out (take() has dropped its task) before anything is handed
    // back: what the ledger does with an outcome may ask again.
    for (const auto& entry : read.entries) asked_.erase(entry.id);
    for (const auto id : read.waiting) asked_.erase(id);
    for (const auto& [entry, evidence] : verdicts) ledger_.readBack(entry, evidence, read.firstReadAt);
    for (const auto id : read.waiting) ask(id, *read.evidence);
}

std::optional<ChangeEvidenceReader::Read> ChangeEvidenceReader::take(
    const std::shared_ptr<kit::DataTask>& task) {
    if (!task) return std::nullopt;
    auto found = reads_.find(task->identifier());
    if (found == reads_.end()) return std::nullopt;
    Read taken = std::move(found->second);
    reads_.erase(found);
    tasks_.erase(taken.key);
    return taken;
}

}  // namespace mw
