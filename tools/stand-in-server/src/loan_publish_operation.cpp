/*
 * Checks a loan application field by field and publishes it as a bid. The permitted choices are
 * not kept here: operator() asks the registered handlers 18, 20 and 19 through ask(), so the form
 * is judged by the same product data the client was shown. The helpers above the class methods
 * bring that data, which mixes numbers and text, into one comparable form. The first failed check
 * returns its refusal, and the bid is stored only after the last one.
 */
#include "loan_publish_operation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <vector>

#include "loan_photo_upload.h"
#include "query_fields.h"
#include "service_reply.h"

namespace standin {

namespace {

constexpr double kMinAmount = 100;
constexpr double kMaxAmount = 100000;

// A fact of the product data as the client renders it ("%@"): the data may
// send a number as text or as a JSON number.
std::string factText(const nlohmann::json& value) {
    // Ids can then be compared as text whichever way the data writes them: "12", 12 and 12.0 all
    // give "12", while 7.5 stays "7.5". Null, booleans, arrays and objects give an empty text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The limit of 1e15 keeps the cast within the range of long long.
        if (number == std::floor(number) && std::abs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        return value.dump();
    }
    return "";
}

// The whole text must be a number. std::stod alone would read "12%" as 12; here it gives no value.
std::optional<double> factNumber(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    static const std::regex kNumber(R"(-?[0-9]+(\.[0-9]+)?)");
    if (!std::regex_match(text, kNumber)) return std::nullopt;
    return std::stod(text);
}

// "error" may arrive as a number or as text, so it is compared through factText. A true result
// also proves that the reply is an object.
bool isSuccess(const nlohmann::json& reply) {
    return reply.is_object() && reply.contains("error") && factText(reply["error"]) == ServiceReply::kSuccess;
}

// The entries of a list of the product data, or of one member of each of its objects.
std::vector<std::string> texts(const nlohmann::json& list, const char* member = nullptr) {
    std::vector<std::string> result;
    if (!list.is_array()) return result;
    for (const auto& item : list) {
        if (member == nullptr) {
            result.push_back(factText(item));
        } else if (item.is_object() && item.contains(member)) {
            result.push_back(factText(item[member]));
        }
    }
    return result;
}

// An empty choice never matches. texts() can hold empty entries for values factText cannot render,
// and a field left blank must not pass through one of them.
bool contains(const std::vector<std::string>& entries, const std::string& wanted) {
    return !wanted.empty() && std::find(entries.begin(), entries.end(), wanted) != entries.end();
}

// A decimal typed into the form: digits, at most two decimals.
std::optional<double> decimalOf(const std::string& text) {
    // "12", "12.5" and "12.50" pass; "12.345", ".5", "-1" and an empty text give no value. The
    // limit on digits also keeps std::stod from overflowing.
    static const std::regex kDecimal(R"([0-9]{1,9}(\.[0-9]{1,2})?)");
    if (!std::regex_match(text, kDecimal)) return std::nullopt;
    return std::stod(text);
}

// The period entries of the unit the form sends: -1 years, 0 months, 1 days.
std::vector<std::string> periodsOf(const nlohmann::json& options, const std::string& unit) {
    if (unit == "-1") return texts(options.value("periodYearArray", nlohmann::json()));
    if (unit == "0") return texts(options.value("periodMonthArray", nlohmann::json()));
    if (unit == "1") return texts(options.value("periodDayArray", nlohmann::json()));
    // An unknown unit offers no periods, so the caller refuses whatever period came with it.
    return {};
}

// Lists only the ways whose "isUse" reads as "1", so a way that is switched off is refused like an
// unknown one.
std::vector<std::string> usableWays(const nlohmann::json& options) {
    std::vector<std::string> ids;
    const nlohmann::json ways = options.value("repayWay", nlohmann::json());
    if (!ways.is_array()) return ids;
    for (const auto& way : ways) {
        if (way.is_object() && factText(way.value("isUse", nlohmann::json())) == "1")
            ids.push_back(factText(way.value("id", nlohmann::json())));
    }
    return ids;
}

}  // namespace

LoanPublishOperation::LoanPublishOperation(const OperationRegistry& operations,
                                           std::shared_ptr<BorrowerBids> bids,
                                           std::shared_ptr<const UploadedPhotos> photos,
                                           std::string demoUserId)
    : operations_(operations),
      bids_(std::move(bids)),
      photos_(std::move(photos)),
      demoUserId_(std::move(demoUserId)) {}

LoanPublishOperation::Installed LoanPublishOperation::install(OperationRegistry& operations,
                                                              httplib::Server& http, std::mutex& lock,
                                                              const DataFiles& data) {
    // One store of each kind is made per installation. The upload route and the publish operation
    // share the same photos, which is how an uploaded address is recognised later, and the caller
    // receives both stores.
    auto bids = std::make_shared<BorrowerBids>();
    auto photos = std::make_shared<UploadedPhotos>();
    LoanPhotoUpload::install(http, lock, photos);
    const std::string demoUserId =
        data.account().value("profile", nlohmann::json::object()).value("id", std::string());
    operations.add(kCode, LoanPublishOperation(operations, bids, photos, demoUserId));
    return Installed{bids, photos};
}

// Calls another operation's handler directly with the same account, without going through HTTP. An
// unregistered code gives a JSON null, which isSuccess rejects.
nlohmann::json LoanPublishOperation::ask(const std::string& code, std::map<std::string, std::string> values,
                                         DemoAccount& account) const {
    const OperationRegistry::Handler* handler = operations_.find(code);
    if (handler == nullptr) return nullptr;
    values["OPT"] = code;
    values["body"] = "";
    return (*handler)(ServiceQuery::of(std::move(values)), account);
}

nlohmann::json LoanPublishOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string userId = query.value("userId");
    if (demoUserId_.empty() || userId != demoUserId_) return refused("请先登录");

    const std::string productId = query.value("productId");
    const nlohmann::json products = ask("18", {}, account);
    const nlohmann::json options = ask("20", {{"productId", productId}}, account);
    // The product must be in the list of 18 and 20 must answer for it. Passing isSuccess matters
    // for the code below too: value() throws on JSON that is not an object.
    if (!isSuccess(products) || !contains(texts(products.value("list", nlohmann::json()), "id"), productId) ||
        !isSuccess(options))
        return refused("借款产品不存在");

    if (!contains(texts(options.value("purpose", nlohmann::json()), "id"), query.value("purposeId")))
        return refused("请选择借款用途");
    if (isBlank(query.value("title"))) return refused("请输入借款标题");
    static const std::regex kWholeAmount("[0-9]{1,6}");
    const std::string amountText = query.value("amount");
    // Text that is not one to six digits counts as 0 and so falls under the minimum: "100.5" is
    // refused this way, while "999999" is refused by the maximum. Both limits are themselves
    // allowed.
    const double amount = std::regex_match(amountText, kWholeAmount) ? std::stod(amountText) : 0;
    if (amount < kMinAmount || amount > kMaxAmount) return refused("借款金额须为100~100000的整数");
    if (!contains(periodsOf(options, query.value("periodUnit")), query.value("period")))
        return refused("请选择借款期限");
    if (!contains(usableWays(options), query.value("repaymentId"))) return refused("请选择还款方式");
    if (!contains(texts(options.value("tenderTimeArray", nlohmann::json())), query.value("investPeriod")))
        return refused("请选择满标期限");

    const nlohmann::json lowest = options.value("minInterestRate", nlohmann::json());
    const nlohmann::json highest = options.value("maxInterestRate", nlohmann::json());
    const std::optional<double> apr = decimalOf(query.value("apr"));
    // Each limit applies only if the product data gives it as a number. With 8 and "24" as limits,
    // "8" and "24" pass and "7.99" is refused.
    if (!apr || (factNumber(lowest) && *apr < *factNumber(lowest)) ||
        (factNumber(highest) && *apr > *factNumber(highest)))
        return refused("年利率须在" + factText(lowest) + "%~" + factText(highest) + "%之间");

    const std::string picture = query.value("imageFilename");
    // The product's own picture counts only while "loanImageType" is 1, as a number or as text. A
    // missing type gives an empty optional, which does not equal 1.0.
    const bool productPicture = factNumber(options.value("loanImageType", nlohmann::json())) == 1.0 &&
                                picture == factText(options.value("loanImageFilename", nlohmann::json()));
    // The test for an empty name comes first because a product without "loanImageFilename" renders
    // as empty text, which would equal an empty field.
    if (picture.empty() || !(photos_->contains(picture) || productPicture)) return refused("请上传借款图片");
    if (isBlank(query.value("description"))) return refused("请输入借款详情");

    double reward = 0;
    const std::string bonusType = query.value("bonusType");
    if (bonusType == "1") {
        const std::optional<double> bonus = decimalOf(query.value("bonus"));
        if (!bonus || *bonus <= 0) return refused("请输入正确的固定奖金");
        reward = *bonus;
    } else if (bonusType == "2") {
        const std::optional<double> share = decimalOf(query.value("awardScale"));
        if (!share || *share <= 0 || *share > 100) return refused("请输入正确的奖励比例");
        // The share is a percentage of the amount: 5000 with "2.5" gives a reward of 125.
        reward = amount * *share / 100;
    } else if (bonusType != "0") {
        return refused("请设置奖励方式");
    }
    // The reward is only compared with the balance here, and one equal to it passes. With bonus
    // type "0" it stays 0.
    if (reward > account.availableBalance())
        return ServiceReply::failure(kShortOfBalance, "可用余额不足，请先充值");

    BorrowerBids::Bid bid;
    bid.userId = userId;
    bid.productId = productId;
    bid.title = query.value("title");
    bid.amount = amount;
    // The rate check above has already returned when apr holds no value.
    bid.apr = *apr;
    bid.periodUnit = query.value("periodUnit");
    bid.period = query.value("period");
    bid.repaymentId = query.value("repaymentId");
    bid.imageFilename = picture;
    bid.description = query.value("description");
    const nlohmann::json terms = ask("19", {{"productId", productId}, {"id", userId}}, account);
    // The materials are optional: if 19 does not answer with success, the bid is published with
    // none required. Entries without a named "auditItem" are skipped.
    if (isSuccess(terms)) {
        for (const auto& item : terms.value("reviewMaterial", nlohmann::json::array())) {
            const nlohmann::json auditItem =
                item.is_object() ? item.value("auditItem", nlohmann::json()) : nullptr;
            if (auditItem.is_object() && auditItem.contains("name"))
                bid.requiredMaterials.push_back(factText(auditItem["name"]));
        }
    }
    // The reply is built from what publish returns, because bid has been moved from and its bidNo
    // was not set here.
    const BorrowerBids::Bid& kept = bids_->publish(std::move(bid));

    nlohmann::json required = nlohmann::json::array();
    for (const std::string& name : kept.requiredMaterials)
        required.push_back({{"auditItem", {{"name", name}}}});
    return ServiceReply::success(
        {{"msg", "发布成功"}, {"bidNo", kept.bidNo}, {"requiredAuditItem", required}});
}

}  // namespace standin
