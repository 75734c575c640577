/*
 * Moves a directly offered creditor right from one status to the next by writing into the JSON
 * rows of the shared book. The three handlers all go through assignmentIn(), which makes every
 * check before anything is changed and gives back either the row to write to or a filled refusal.
 * Accepting has to come before confirming, because confirm() takes only the status that accept()
 * leaves.
 */
#include "directed_offer_operations.h"

#include <utility>

#include "service_reply.h"

namespace standin {

namespace {

constexpr int kAwaitingAnswer = 2;
constexpr int kAwaitingConfirmation = 3;
constexpr int kAcquired = 1;
constexpr int kFailed = -1;
// Written to the transfer row, not the assignment; there the same number 3 means awaiting
// confirmation.
constexpr int kTransferSucceeded = 3;

// A missing or non-integer status reads as 0, which equals none of the statuses asked for here, so
// such a row is refused.
int statusOf(const nlohmann::json& row) {
    const auto status = row.find("status");
    return status != row.end() && status->is_number_integer() ? status->get<int>() : 0;
}

}  // namespace

DirectedOfferOperations::DirectedOfferOperations(std::shared_ptr<CreditorRightBook> book,
                                                 std::string demoUserId)
    : book_(std::move(book)), demoUserId_(std::move(demoUserId)) {}

void DirectedOfferOperations::install(OperationRegistry& operations, std::shared_ptr<CreditorRightBook> book,
                                      const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // Each handler below captures its own copy of `self`, but the copies share one book through
    // the shared_ptr.
    const DirectedOfferOperations self(std::move(book), profile.value("id", std::string()));
    operations.add(kAccept, [self](const ServiceQuery& query, DemoAccount&) { return self.accept(query); });
    operations.add(kReject, [self](const ServiceQuery& query, DemoAccount&) { return self.reject(query); });
    operations.add(kConfirm, [self](const ServiceQuery& query, DemoAccount&) { return self.confirm(query); });
}

nlohmann::json* DirectedOfferOperations::assignmentIn(const ServiceQuery& query, int from,
                                                      nlohmann::json& refusal) const {
    // Without an "id" the request passes. With one, an unset demo user refuses it outright, so an
    // empty "id" cannot match an empty demoUserId_.
    if (query.has("id") && (demoUserId_.empty() || query.value("id") != demoUserId_)) {
        refusal = refused("请先登录");
        return nullptr;
    }
    nlohmann::json* assignment = book_->assignmentOnTransfer(query.value("sign"));
    if (assignment == nullptr) {
        refusal = refused("该债权不存在");
        return nullptr;
    }
    if (statusOf(*assignment) != from) {
        refusal = refused(from == kAwaitingAnswer ? "该定向转让已答复" : "该债权不在待确认中");
        return nullptr;
    }
    return assignment;
}

nlohmann::json DirectedOfferOperations::accept(const ServiceQuery& query) const {
    nlohmann::json refusal;
    nlohmann::json* assignment = assignmentIn(query, kAwaitingAnswer, refusal);
    if (assignment == nullptr) return refusal;
    (*assignment)["status"] = kAwaitingConfirmation;
    return ServiceReply::success({{"msg", "已接受受让，请确认成交"}});
}

nlohmann::json DirectedOfferOperations::reject(const ServiceQuery& query) const {
    nlohmann::json refusal;
    nlohmann::json* assignment = assignmentIn(query, kAwaitingAnswer, refusal);
    if (assignment == nullptr) return refusal;
    (*assignment)["status"] = kFailed;
    return ServiceReply::success({{"msg", "已拒绝受让"}});
}

nlohmann::json DirectedOfferOperations::confirm(const ServiceQuery& query) const {
    nlohmann::json refusal;
    // A repeated confirmation finds status 1 instead of 3 and is refused here, before either row
    // is written.
    nlohmann::json* assignment = assignmentIn(query, kAwaitingConfirmation, refusal);
    if (assignment == nullptr) return refusal;
    (*assignment)["status"] = kAcquired;
    if (nlohmann::json* transfer = book_->transfer(query.value("sign")))
        (*transfer)["status"] = kTransferSucceeded;
    return ServiceReply::success({{"msg", "成交成功"}});
}

}  // namespace standin
