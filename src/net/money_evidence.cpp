#include <optional>
#include <string>
#include <vector>

#include "net/change_evidence.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// The lender's own tenders, page by page: a tender makes a record on its
// bid. Its amount is not compared: a bid sold in shares takes a number of
// shares as the amount and records their money. The person's own tender
// robot tenders on the same bids, and its records stand in the same list, so
// a record on the bid never shows the tender done; none since the send shows
// it not done.
ChangeEvidence lenderTenders() {
    return {
        .operation = "16",
        .query =
            [](const ChangeLedger::Entry& entry, int page) {
                return kit::Parameters{
                    {"OPT", "40"}, {"body", ""}, {"id", entry.userId}, {"currPage", std::to_string(page)}};
            },
        .listOf = [](const kit::Value& reply) { return reply["list"]; },
        .paged = true,
        .shows = nullptr,
        .subjectOf = [](const ChangeLedger::Entry& entry) { return entry.reference; },
        .recorded =
            [](const kit::Value& row) {
                const std::string bid = displayText(row["bid_id"]);
                return RecordedRow{.at = recordedAt(row["time"]),
                                   .subject = bid.empty() ? std::nullopt : std::optional(bid)};
            },
        .tellsApart = false};
}

// Whether a period of a bill's loan is repaid: its status says so (-1 and -2
// are the unpaid ones).
bool repaid(const kit::Value& period) {
    const int status = replyInt(period["status"]);
    return status != -1 && status != -2;
}

// The bill's statement: the period of its loan that falls due when the bill
// does, repaid, is that repayment. A bill is repaid once, so a repaid period
// stays the evidence whatever is paid later, and no time since the send is
// needed.
ChangeEvidence billStatement() {
    return {.operation = "89",
            .query =
                [](const ChangeLedger::Entry& entry, int) {
                    return kit::Parameters{
                        {"OPT", "88"}, {"body", ""}, {"billId", entry.reference}, {"id", entry.userId}};
                },
            .listOf = nullptr,
            .paged = false,
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    using Evidence = ChangeLedger::Evidence;
                    // A statement without the bill's due date or its periods
                    // (the bill's detail may come null) tells nothing.
                    const double due = replyDouble(reply["billDetail"]["repayment_time"]["time"]);
                    if (entry.reference.empty() || due <= 0 || !reply["page"]["page"].isArray())
                        return Evidence::CannotTell;
                    for (const auto& period : reply["page"]["page"].items()) {
                        if (replyDouble(period["repayment_time"]["time"]) != due) continue;
                        if (!replyText(period["status"])) return Evidence::CannotTell;
                        return repaid(period) ? Evidence::Shown : Evidence::NotShown;
                    }
                    return Evidence::CannotTell;
                }};
}

}  // namespace

// A bid on a transfer (34) and its raise (58) have none: no read shows the
// user's own bid by what their requests carry. The auction records (32, by the
// transfer's id) list every bidder's bids under masked names, and bidders
// often bid the same amount, the base price the screen starts from; the list
// of the user's parts in auctions (53, by the transfer's sign) shows the
// highest bid, which a later outbid changes; the user's own bid (55) is read by
// the part's sign, which neither request carries.
std::vector<ChangeEvidence> moneyEvidence() {
    return {lenderTenders(), billStatement()};
}

}  // namespace mw
