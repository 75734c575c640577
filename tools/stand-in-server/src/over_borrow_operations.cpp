/*
 * Answers requests about over-limit applications by checking who asks, then reading or extending
 * one shared list of applications. install builds a single instance from the data files and each
 * registered handler keeps a copy of it. The copies hold the list by shared_ptr, so what apply
 * adds is what list and details find. A refusal is an ordinary reply returned early, and apply
 * touches the list only once the whole request has passed.
 */
#include "over_borrow_operations.h"

#include <chrono>
#include <cmath>
#include <regex>
#include <stdexcept>
#include <vector>

#include "query_fields.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// The pattern must cover the whole text, so signs, exponents and blanks fail before stod runs.
// "12.5" passes, "5." and "1e3" do not, and "0.00" fits the pattern but fails the comparison with
// 0.
bool isPositiveAmount(const std::string& text) {
    static const std::regex kDecimal(R"([0-9]+(\.[0-9]+)?)");
    return std::regex_match(text, kDecimal) && std::stod(text) > 0;
}

std::int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void OverBorrowOperations::install(OperationRegistry& operations, const DataFiles& data,
                                   std::shared_ptr<const UploadedPhotos> photos) {
    OverBorrowOperations self;
    // Loaded once, before the handlers copy `self`; loading per handler would give each its own
    // list.
    self.applications_ = std::make_shared<OverBorrowApplications>(OverBorrowApplications::load(data));
    self.photos_ = std::move(photos);
    const auto library = data.operations().find("123");
    // A missing file stops the setup, while a file without "reply" or "list" only leaves the
    // subjects empty, and apply then refuses any entry.
    if (library == data.operations().end()) throw std::runtime_error("the data has no 123.json");
    for (const auto& subject :
         library->second.value("reply", nlohmann::json::object()).value("list", nlohmann::json::array())) {
        // Ids pass through idValueText here and again in apply, so both sides of the lookup have
        // the same form. A repeated id keeps the last name.
        self.subjects_[idValueText(subject.value("id", nlohmann::json()))] =
            subject.value("name", std::string());
    }
    self.demoUserId_ = data.account().value("profile", nlohmann::json::object()).value("id", std::string());
    operations.add(kApply, [self](const ServiceQuery& query, DemoAccount&) { return self.apply(query); });
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kDetails, [self](const ServiceQuery& query, DemoAccount&) { return self.details(query); });
}

// Without the test for an empty profile id, a request with an empty "id" would match it.
bool OverBorrowOperations::isTheBorrower(const ServiceQuery& query) const {
    return !demoUserId_.empty() && query.value("id") == demoUserId_;
}

nlohmann::json OverBorrowOperations::list(const ServiceQuery& query) const {
    if (!isTheBorrower(query)) return refused("请先登录");
    return ServiceReply::success({{"list", applications_->list()}});
}

nlohmann::json OverBorrowOperations::details(const ServiceQuery& query) const {
    if (!isTheBorrower(query)) return refused("请先登录");
    const nlohmann::json* application = applications_->find(query.value("overBorrowId"));
    if (application == nullptr) return refused("该申请不存在");
    // operator[] on a const json needs the key to exist, so each application must hold "amount",
    // "time" and "reason"; only "auditItems" may be absent.
    return ServiceReply::success({{"overBorrows",
                                   {{"amount", (*application)["amount"]},
                                    {"time", (*application)["time"]},
                                    {"reason", (*application)["reason"]}}},
                                  {"auditItems", application->value("auditItems", nlohmann::json::array())}});
}

nlohmann::json OverBorrowOperations::apply(const ServiceQuery& query) const {
    if (!isTheBorrower(query)) return refused("请先登录");
    const std::string amount = query.value("excessAmount");
    if (!isPositiveAmount(amount)) return refused("请输入正确的超额额度");
    const std::string reason = query.value("applyReason");
    if (isBlank(reason)) return refused("请输入申请原因");
    // With exceptions turned off, malformed text parses to a discarded value, which is no array,
    // so it gets the same refusal as valid JSON of another kind. An empty array passes and gives
    // an application without items.
    const nlohmann::json entries = nlohmann::json::parse(query.value("jsonAuditItems"), nullptr, false);
    if (!entries.is_array()) return refused("审核资料格式错误");
    // Gathered apart from the list, so an entry refused halfway through leaves no partial
    // application behind.
    std::vector<OverBorrowApplications::Item> items;
    for (const auto& entry : entries) {
        if (!entry.is_object()) return refused("审核资料格式错误");
        const auto subject = subjects_.find(idValueText(entry.value("id", nlohmann::json())));
        if (subject == subjects_.end()) return refused("审核科目不存在");
        // An absent "filename" reads as "" and means no photo, but an explicit null or a number is
        // refused as a format error.
        const nlohmann::json file = entry.value("filename", nlohmann::json(""));
        if (!file.is_string()) return refused("审核资料格式错误");
        const std::string fileName = file.get<std::string>();
        if (!fileName.empty() && !photos_->contains(fileName)) return refused("审核资料图片未上传");
        items.push_back({subject->second, fileName.empty() ? "未提交" : "审核中"});
    }
    applications_->add(amount, reason, nowMillis(), items);
    return ServiceReply::success({{"msg", "申请已提交，请等待审核"}});
}

}  // namespace standin
