/*
 * Lists, deletes and binds the demo lender's single bank card, and answers the request for a
 * binding code. The card itself lives in the demo account; the handlers share only the lender's id
 * and a counter for card ids. Each change is made after all its checks have passed, so a refusal
 * leaves the card and the counter as they were.
 */
#include "bank_card_operations.h"

#include <algorithm>
#include <cctype>

#include "service_reply.h"

namespace standin {

namespace {

struct BankPrefix {
    const char* prefix;
    const char* bank;
};

// Card numbers' first digits of the banks the demo knows.
constexpr BankPrefix kBanks[] = {
    {"622202", "中国工商银行"}, {"622848", "中国农业银行"}, {"621661", "中国银行"},
    {"622700", "中国建设银行"}, {"622262", "交通银行"},     {"622588", "招商银行"},
    {"622155", "平安银行"},     {"622908", "兴业银行"},     {"622622", "中国民生银行"},
};

// The lambda takes unsigned char because isdigit is undefined for negative values, which bytes of
// non-ASCII text can have. No check digit is tested.
bool isCardNumber(const std::string& text) {
    return text.size() >= 12 && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The shared state of the four handlers.
struct Desk {
    std::string demoUserId;
    // Holds the last id given out, not the next one: bind raises it before use, so the first card
    // bound gets 601.
    long long lastId = BankCardOperations::kFirstBoundId;
};

nlohmann::json list(const Desk& desk, const ServiceQuery& query, const DemoAccount& account) {
    const auto& card = account.bankCard();
    // Another user gets the same successful answer as a lender without a card, not a refusal.
    if (query.value("id") != desk.demoUserId || !card) return ServiceReply::success({{"totalNum", 0}});
    return ServiceReply::success({{"totalNum", 1}, {"userBanks", *card}});
}

nlohmann::json remove(const Desk& desk, const ServiceQuery& query, DemoAccount& account) {
    auto& card = account.bankCard();
    // The test of `card` also protects the next line, which reads through it only when `owned` is
    // true.
    const bool owned = query.value("user_id") == desk.demoUserId && card;
    // dump() turns a numeric card_id into its digits, 601 into "601", to compare with the
    // request's text. A card_id stored as a string would dump with its quotes and not match the
    // bare digits.
    if (!owned || (*card)["card_id"].dump() != query.value("accountId"))
        return ServiceReply::failure(ServiceReply::kRefused, "没有这张银行卡");
    card.reset();
    return ServiceReply::success({{"msg", "删除成功"}});
}

// Nothing is sent to a phone, so anybody may ask; the bank chooser asks the
// same operation for the names alone.
nlohmann::json sendCardCode() {
    return ServiceReply::success(
        {{"msg", "短信验证码已发送"}, {"bankCodeNames", BankCardOperations::bankNames()}});
}

// Checks run in the order user, number, name, code, and the first that fails decides the message.
nlohmann::json bind(Desk& desk, const ServiceQuery& query, DemoAccount& account) {
    if (query.value("userId") != desk.demoUserId)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const std::string number = query.value("bankCardNo");
    if (!isCardNumber(number)) return ServiceReply::failure(ServiceReply::kRefused, "银行卡号格式不正确");
    if (query.value("accountName").empty())
        return ServiceReply::failure(ServiceReply::kRefused, "请输入持卡人姓名");
    if (query.value("validateCode") != account.demoSmsCode())
        return ServiceReply::failure(ServiceReply::kRefused, "短信验证码错误");
    // Assigning replaces any card held before. The increment happens only here, so refused
    // attempts use up no ids.
    account.bankCard() = nlohmann::json{{"card_id", ++desk.lastId},
                                        {"bank_name", BankCardOperations::bankOf(number)},
                                        {"bankNo", number},
                                        {"accountName", query.value("accountName")}};
    return ServiceReply::success();
}

}  // namespace

std::string BankCardOperations::bankOf(const std::string& cardNumber) {
    // The first matching prefix wins. All prefixes have six digits and differ, so at most one can
    // match and the table's order affects only bankNames.
    for (const auto& bank : kBanks) {
        if (cardNumber.starts_with(bank.prefix)) return bank.bank;
    }
    return "银行卡";
}

nlohmann::json BankCardOperations::bankNames() {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& bank : kBanks) names.push_back(bank.bank);
    return names;
}

void BankCardOperations::install(OperationRegistry& operations, const nlohmann::json& accountData) {
    // Shared by the list, delete and bind handlers, which keep it alive after install returns.
    auto desk = std::make_shared<Desk>();
    // at() throws when the profile or its id is missing, so incomplete data stops the installation
    // instead of leaving the handlers without a lender.
    const nlohmann::json& id = accountData.at("profile").at("id");
    // The id may be text or a number in the data; both end as plain text, 12 and "12" alike, as
    // the queries carry it.
    desk->demoUserId = id.is_string() ? id.get<std::string>() : id.dump();
    operations.add(kListCode, [desk](const ServiceQuery& query, DemoAccount& account) {
        return list(*desk, query, account);
    });
    operations.add(kDeleteCode, [desk](const ServiceQuery& query, DemoAccount& account) {
        return remove(*desk, query, account);
    });
    operations.add(kSmsCode, [](const ServiceQuery&, DemoAccount&) { return sendCardCode(); });
    operations.add(kBindCode, [desk](const ServiceQuery& query, DemoAccount& account) {
        return bind(*desk, query, account);
    });
}

}  // namespace standin
