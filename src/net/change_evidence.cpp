#include "net/change_evidence.h"

#include <vector>

#include "kit/foundation/format.h"
#include "kit/widgets/payment_checkout.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// The withdrawals, page by page: one of the amount sent, recorded since it
// was sent, is that withdrawal.
ChangeEvidence withdrawalRecords() {
    return {.operation = "144",
            .query =
                [](const ChangeLedger::Entry& entry, int page) {
                    return kit::Parameters{
                        {"OPT", "146"},    {"body", ""},    {"user_id", entry.userId},         {"type", ""},
                        {"beginTime", ""}, {"endTime", ""}, {"currPage", std::to_string(page)}};
                },
            .rowsOn = [](const kit::Value& reply) { return reply["records"]["page"].items().size(); },
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    return shownIn(reply["records"]["page"], [&](const kit::Value& row) {
                        return sameAmount(entry.amount, row["amount"]) &&
                               recordedSince(row["time"], entry.sentAt);
                    });
                }};
}

// The recharge records: the order paid, completed, is that payment.
ChangeEvidence rechargeRecords() {
    return {.operation = kit::PaymentCheckout::kSettlePath,
            .query =
                [](const ChangeLedger::Entry& entry, int page) {
                    return kit::Parameters{{"OPT", "174"},  {"userId", entry.userId},
                                           {"status", ""},  {"startDate", ""},
                                           {"endDate", ""}, {"currPage", std::to_string(page)}};
                },
            .rowsOn = [](const kit::Value& reply) { return reply["records"].items().size(); },
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    return shownIn(reply["records"], [&](const kit::Value& row) {
                        return displayText(row["order_no"]) == entry.reference &&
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
