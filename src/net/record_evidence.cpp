#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "net/change_evidence.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// The statuses of a right the user bids on or was offered.
constexpr int kOfferFailed = -1;
constexpr int kOfferAcquired = 1;
constexpr int kOfferAwaitingConfirmation = 3;
// A receivable's transfer status.
constexpr int kBeingTransferred = 1;
constexpr int kTransferredOut = -1;

// A row names what the change acted on only when the entry holds it: a row
// without an identifier never stands for a change sent without one.
bool sameReference(const ChangeLedger::Entry& entry, const kit::Value& recorded) {
    return !entry.reference.empty() && displayText(recorded) == entry.reference;
}

// A page of one of the user's lists, which every list read here shares.
kit::Parameters pageOf(const char* operation, const ChangeLedger::Entry& entry, int page) {
    return {{"OPT", operation}, {"body", ""}, {"id", entry.userId}, {"currPage", std::to_string(page)}};
}

kit::Value listOfRows(const kit::Value& reply) {
    return reply["list"];
}

// The investment on the lender's receivables, the list the application was
// made from: an application takes it out of the normal state (being
// transferred, then transferred out), and the server takes no second one
// while it is so. Should a transfer end without a deal and the investment be
// normal again, a new application is the person's to make.
ChangeEvidence transferApplication() {
    return {.operation = "43",
            .query = [](const ChangeLedger::Entry& entry, int page) { return pageOf("42", entry, page); },
            .listOf = listOfRows,
            .paged = true,
            .shows =
                [](const ChangeLedger::Entry& entry, const kit::Value& reply) {
                    return shownIn(reply["list"], [&](const kit::Value& row) {
                        const int status = replyInt(row["transfer_status"]);
                        return sameReference(entry, row["id"]) &&
                               (status == kBeingTransferred || status == kTransferredOut);
                    });
                }};
}

// The offer among the rights the user bids on or was offered: one offer per
// transfer, and its status only moves on from the one the answer acts on, so
// the statuses the answer leads to show it whenever it was sent. Where the
// offer reaches one of them without the answer too (a refusal's failed state
// is also an offer's that expired), it cannot tell; only another shows the
// answer was not made.
ChangeEvidence directedAnswer(std::string operation, std::vector<int> answered, bool onlyByTheAnswer) {
    return {.operation = std::move(operation),
            .query = [](const ChangeLedger::Entry& entry, int page) { return pageOf("53", entry, page); },
            .listOf = listOfRows,
            .paged = true,
            .shows =
                [answered = std::move(answered), onlyByTheAnswer](const ChangeLedger::Entry& entry,
                                                                  const kit::Value& reply) {
                    const auto shown = shownIn(reply["list"], [&](const kit::Value& row) {
                        const int status = replyInt(row["status"]);
                        return sameReference(entry, row["sign"]) &&
                               std::find(answered.begin(), answered.end(), status) != answered.end();
                    });
                    return shown == ChangeLedger::Evidence::Shown && !onlyByTheAnswer
                               ? ChangeLedger::Evidence::CannotTell
                               : shown;
                }};
}

// The over-limit applications (all of them, newest first, on one list):
// each makes a record of the amount applied for. One sent without an amount
// was refused, and made none.
ChangeEvidence overLimitApplication() {
    return {.operation = "120",
            .query =
                [](const ChangeLedger::Entry& entry, int) {
                    return kit::Parameters{{"OPT", "121"}, {"body", ""}, {"id", entry.userId}};
                },
            .listOf = listOfRows,
            .paged = false,
            .shows = nullptr,
            .subjectOf = [](const ChangeLedger::Entry& entry) { return amountSubject(entry.amount); },
            .recorded = amountRecord,
            .tellsApart = true};
}

}  // namespace

// A published loan (21) and a VIP application (26) have none: the borrower's
// bid lists name a bid by its title alone, which an earlier bid may share,
// and only a log-in tells whether a user is a VIP, which a member renewing
// already was.
std::vector<ChangeEvidence> recordEvidence() {
    return {transferApplication(),
            // Accepted: awaiting the confirmation, or acquired once confirmed.
            directedAnswer("59", {kOfferAwaitingConfirmation, kOfferAcquired}, true),
            // Refused: failed, as an offer left to expire is.
            directedAnswer("60", {kOfferFailed}, false), directedAnswer("51", {kOfferAcquired}, true),
            overLimitApplication()};
}

}  // namespace mw
