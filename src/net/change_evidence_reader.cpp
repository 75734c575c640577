#include "net/change_evidence_reader.h"

#include <algorithm>

#include "kit/foundation/object.h"
#include "net/change_evidence.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/reply.h"
#include "net/server_settings.h"

namespace mw {

void ChangeEvidenceReader::ask(std::uint64_t entry, const ChangeEvidence& evidence) {
    if (asking(entry)) return;
    send({entry, &evidence, nullptr, 1, std::nullopt});
}

void ChangeEvidenceReader::send(Read read) {
    const auto found = ledger_.entry(read.entry);
    if (!found) return;
    const std::uint64_t entry = read.entry;
    if (!client_) {
        client_ = kit::make<NetWorkClient>();
        client_->delegate = std::weak_ptr<HTTPClientDelegate>(shared_from_this());
    }
    read.task = client_->requestGet(kServicePath, read.evidence->query(*found, read.page));
    // Offline nothing goes: the next check asks again.
    if (read.task) {
        reads_.push_back(std::move(read));
    } else if (read.page > 1) {
        ledger_.readBack(entry, ChangeLedger::Evidence::CannotTell, std::nullopt);
    }
}

bool ChangeEvidenceReader::asking(std::uint64_t entry) const {
    return std::any_of(reads_.begin(), reads_.end(), [&](const Read& read) { return read.entry == entry; });
}

void ChangeEvidenceReader::httpResponseSuccess(NetWorkClient& client,
                                               const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Json& reply) {
    const std::optional<Read> read = take(task);
    if (!read) return;
    const Read& done = *read;
    const kit::Value value(reply);
    // A refused read shows nothing either way.
    if (!isSuccess(value))
        return ledger_.readBack(done.entry, ChangeLedger::Evidence::CannotTell, std::nullopt);
    const std::optional<SigningClock> readAt = done.page == 1 ? client.signingClock() : done.firstReadAt;
    const auto entry = ledger_.entryAtRead(done.entry, client.signingClock());
    if (!entry) return;
    const ChangeLedger::Evidence evidence = done.evidence->shows(*entry, value);
    if (evidence == ChangeLedger::Evidence::NotShown && done.evidence->rowsOn &&
        done.evidence->rowsOn(value) > 0) {
        // Rows, none of them this change: it may stand on a later page.
        if (done.page >= kMaximumEvidencePages)
            return ledger_.readBack(done.entry, ChangeLedger::Evidence::CannotTell, std::nullopt);
        send({done.entry, done.evidence, nullptr, done.page + 1, readAt});
        return;
    }
    ledger_.readBack(done.entry, evidence, readAt);
}

void ChangeEvidenceReader::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Error&) {
    if (const std::optional<Read> read = take(task))
        ledger_.readBack(read->entry, ChangeLedger::Evidence::CannotTell, std::nullopt);
}

std::optional<ChangeEvidenceReader::Read> ChangeEvidenceReader::take(
    const std::shared_ptr<kit::DataTask>& task) {
    const auto read =
        std::find_if(reads_.begin(), reads_.end(), [&](const Read& each) { return each.task == task; });
    if (read == reads_.end()) return std::nullopt;
    Read taken = *read;
    reads_.erase(read);
    return taken;
}

}  // namespace mw
