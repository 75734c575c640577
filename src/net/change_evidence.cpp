#include "net/change_evidence.h"

#include <vector>

#include "kit/foundation/format.h"
#include "kit/widgets/payment_checkout.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// The withdrawals, page by page: each makes a record of its amount, which
// the records' own clock stamps.
ChangeEvidence withdrawalRecords() {
    return {.operation = "144",
            .query =
                [](const ChangeLedger::Entry& entry, int page) {
                    return kit::Parameters{
                        {"OPT", "146"},    {"body", ""},    {"user_id", entry.userId},         {"type", ""},
                        {"beginTime", ""}, {"endTime", ""}, {"currPage", std::to_string(page)}};
                },
            .listOf = [](const kit::Value& reply) { return reply["records"]["page"]; },
            .paged = true,
            .shows = nullptr,
            .subjectOf = [](const ChangeLedger::Entry& entry) { return amountSubject(entry.amount); },
            .recorded = amountRecord,
            .tellsApart = true};
}

// The recharge records: the order paid, completed, is that payment (an
// entry without its order is shown by none).
ChangeEvidence rechargeRecords() {
    return {.operation = kit::PaymentCheckout::kSettlePath,
            .query =
                [](const ChangeLedger::Entry& entry, int page) {
                    return kit::Parameters{{"OPT", "174"},  {"userId", entry.userId},
                                           {"status", ""},  {"startDate", ""},
                                           {"endDate", ""}, {"currPage", std::to_string(page)}};
                },
            .listOf = [](const kit::Value& reply) { return reply["records"]; },
            .paged = true,
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    return shownIn(reply["records"], [&](const kit::Value& row) {
                        return !entry.reference.empty() && displayText(row["order_no"]) == entry.reference &&
                               row["is_completed"].isBool() && row["is_completed"].json()->get<bool>();
                    });
                }};
}

}  // namespace

const ChangeEvidence* evidenceFor(std::string_view operation) {
    static const std::vector<ChangeEvidence> table = [] {
        std::vector<ChangeEvidence> all = {withdrawalRecords(), rechargeRecords()};
        for (auto& each : moneyEvidence()) all.push_back(std::move(each));
        for (auto& each : recordEvidence()) all.push_back(std::move(each));
        return all;
    }();
    for (const auto& each : table) {
        if (each.operation == operation) return &each;
    }
    return nullptr;
}

}  // namespace mw
