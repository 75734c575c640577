#include "net/change_evidence.h"

#include <vector>

#include "kit/foundation/format.h"
#include "kit/widgets/payment_checkout.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// The newest withdrawals (the records list them newest first): one of the
// amount sent, recorded since it was sent, is that withdrawal.
ChangeEvidence withdrawalRecords() {
    return {
        .operation = "144",
        .query =
            [](const ChangeLedger::Entry& entry) {
                return kit::Parameters{{"OPT", "146"},   {"body", ""},      {"user_id", entry.userId},
                                       {"type", ""},     {"beginTime", ""}, {"endTime", ""},
                                       {"currPage", "1"}};
            },
        .shows =
            [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                for (const auto& row : reply["records"]["page"].items()) {
                    if (sameAmount(entry.amount, row["amount"]) && recordedSince(row["time"], entry.sentAt))
                        return true;
                }
                return false;
            }};
}

// The recharge records: the order paid, completed, is that payment.
ChangeEvidence rechargeRecords() {
    return {.operation = kit::PaymentCheckout::kSettlePath,
            .query =
                [](const ChangeLedger::Entry& entry) {
                    return kit::Parameters{{"OPT", "174"},    {"userId", entry.userId}, {"status", ""},
                                           {"startDate", ""}, {"endDate", ""},          {"currPage", "1"}};
                },
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    for (const auto& row : reply["records"].items()) {
                        if (displayText(row["order_no"]) == entry.reference && row["is_completed"].isBool() &&
                            row["is_completed"].json()->get<bool>())
                            return true;
                    }
                    return false;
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
