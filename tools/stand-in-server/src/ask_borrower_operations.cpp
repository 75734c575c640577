/*
 * Handles the questions people put to a bid's borrower and the reports they file, next to seeded
 * questions from the data file. Asking and reporting check their input in turn, and append to the
 * in-memory state only once every check has passed. Listing reads that state back, so a question
 * shows up on the next list request for the same bid. Nothing here writes to the data file.
 */
#include "ask_borrower_operations.h"

#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

AskBorrowerOperations::AskBorrowerOperations(nlohmann::json data, nlohmann::json profile, Clock clock)
    : data_(std::move(data)), profile_(std::move(profile)), clock_(std::move(clock)) {}

void AskBorrowerOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kQuestions);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 13.json (questions)");
    AskBorrowerOperations(file->second, data.account().value("profile", nlohmann::json::object()))
        .addTo(operations);
}

void AskBorrowerOperations::addTo(OperationRegistry& operations) const {
    // Each handler below holds its own copy of this object, so none depends on the original
    // outliving the call. State is reached through a pointer, which the copies have to share for a
    // question stored by ask to be found by questions.
    const AskBorrowerOperations self = *this;
    operations.add(kQuestions,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.questions(query); });
    operations.add(
        kAsk, [self](const ServiceQuery& query, DemoAccount& account) { return self.ask(query, account); });
    operations.add(kReport, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.report(query, account);
    });
}

nlohmann::json AskBorrowerOperations::questions(const ServiceQuery& query) const {
    const std::string borrowId = query.value("borrowId");
    nlohmann::json list = nlohmann::json::array();
    const auto asked = state_->asked.find(borrowId);
    if (asked != state_->asked.end()) {
        // Questions are appended as they come, so walking backwards lists the newest first: A then
        // B comes out as B, A, followed by the seeded rows.
        for (auto it = asked->rbegin(); it != asked->rend(); ++it) list.push_back(*it);
    }
    const auto seeded = data_.find("questions");
    if (seeded != data_.end() && seeded->is_object()) {
        const auto rows = seeded->find(borrowId);
        if (rows != seeded->end() && rows->is_array()) {
            for (const auto& row : *rows) list.push_back(row);
        }
    }
    return ServiceReply::success({{"questionList", std::move(list)}});
}

nlohmann::json AskBorrowerOperations::ask(const ServiceQuery& query, DemoAccount& account) const {
    const std::string borrowId = query.value("borrowId");
    const std::string userId = query.value("id");
    const std::string text = query.value("questions");
    // The order of the checks decides which message a request with several faults gets: an unknown
    // bid is reported before a missing login, and that before a blank text.
    if (account.findBid(borrowId) == nullptr)
        return ServiceReply::failure(ServiceReply::kRefused, "借款标不存在");
    if (userId.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    if (isBlank(text)) return ServiceReply::failure(ServiceReply::kRefused, "请输入提问内容");
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
    // The index creates the bid's list on its first question. It comes after the checks, so a
    // refused request leaves no empty list behind.
    state_->asked[borrowId].push_back({{"content", text},
                                       {"name", askerName(userId)},
                                       {"time", {{"time", milliseconds}}},
                                       {"bidAnswerList", nlohmann::json::array()}});
    return ServiceReply::success({{"msg", "提问成功，请等待借款人回复"}});
}

nlohmann::json AskBorrowerOperations::report(const ServiceQuery& query, DemoAccount& account) const {
    const std::string bidId = query.value("bidIdSign");
    const std::string transferSign = query.value("sign");
    const std::string userId = query.value("id");
    const std::string reason = query.value("reason");
    // A transfer's user is reported with the transfer as "sign" and
    // "bidIdSign" empty; a bid's borrower the other way round.
    const bool aboutTransfer = bidId.empty() && !transferSign.empty();
    if (!aboutTransfer && account.findBid(bidId) == nullptr)
        return ServiceReply::failure(ServiceReply::kRefused, "借款标不存在");
    if (userId.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    if (isBlank(reason)) return ServiceReply::failure(ServiceReply::kRefused, "请填写举报原因");
    nlohmann::json kept = {{"bidIdSign", bidId},
                           {"id", userId},
                           {"bidUserIdSign", query.value("bidUserIdSign")},
                           {"reason", reason}};
    if (aboutTransfer) kept["sign"] = transferSign;
    state_->reports.push_back(std::move(kept));
    return ServiceReply::success({{"msg", "举报成功，我们会尽快核实"}});
}

std::string AskBorrowerOperations::askerName(const std::string& userId) const {
    // Only the profile's own user appears by username; user 42 would otherwise show as "用户42". An
    // empty userId never gets here, since ask refuses it first, so a profile without an id matches
    // nobody.
    if (profile_.value("id", std::string()) == userId) return profile_.value("username", std::string());
    return "用户" + userId;
}

}  // namespace standin
