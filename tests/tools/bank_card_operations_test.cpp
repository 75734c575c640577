// The demo lender's bank card: listed (98), deleted (133), the binding code
// (167) and the binding (99) against the shipped demo data, and the card the
// binding leaves in the account for the other operations that read it.

#include "bank_card_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace bank_card_operations_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// Each test runs the handlers directly, with no server between: the request goes into a
// ServiceQuery and the reply comes back as JSON. GoogleTest builds a new fixture for each test, so
// a card deleted or bound in one test is back to the shipped data in the next. The account is
// built from data_, which must therefore stay declared before it.
class BankCardOperationsTest : public ::testing::Test {
  protected:
    BankCardOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        BankCardOperations::install(operations_, data_.account());
    }

    // Puts the operation code into its own copy of the keys, looks the handler up and calls it on
    // the shared account_. The result of find is dereferenced unchecked, so the code must be one
    // that the constructor installed.
    Json run(const std::string& code, Request keys) {
        keys["OPT"] = code;
        return (*operations_.find(code))(ServiceQuery::of(keys), account_);
    }
    Json list(const std::string& user = "10086") { return run("98", {{"body", ""}, {"id", user}}); }
    // The card id travels as text here, although the list gives card_id as a number. A caller that
    // takes the id from a reply turns it into text with dump().
    Json remove(const std::string& cardId, const std::string& user = "10086") {
        return run("133", {{"body", ""}, {"user_id", user}, {"accountId", cardId}});
    }
    Json bind(const std::string& number, const std::string& code, const std::string& name = "王小明") {
        return run("99", {{"bankCardNo", number},
                          {"bankCardMobile", "13800138000"},
                          {"validateCode", code},
                          {"accountName", name},
                          {"userId", "10086"}});
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(BankCardOperationsTest, TheDemoLenderStartsWithItsDefaultCardOthersHaveNone) {
    const Json reply = list();
    EXPECT_EQ(reply["error"], ServiceReply::kSuccess);
    EXPECT_EQ(reply["totalNum"], 1);
    // userBanks is one object, not an array of cards. The whole object is compared, so a key added
    // to the reply fails here just as a changed value does.
    EXPECT_EQ(reply["userBanks"], (Json{{"card_id", 501},
                                        {"bank_name", "中国工商银行"},
                                        {"bankNo", "6222020200112345678"},
                                        {"accountName", "王小明"}}));
    ASSERT_TRUE(account_.bankCard().has_value());

    const Json other = list("20001");
    EXPECT_EQ(other["error"], ServiceReply::kSuccess);
    // A user without a card still gets a success, with the count 0 and the userBanks key left out
    // altogether, not null or empty. The test asks contains() because operator[] on a const JSON
    // object needs the key to exist.
    EXPECT_EQ(other["totalNum"], 0);
    EXPECT_FALSE(other.contains("userBanks"));
}

TEST_F(BankCardOperationsTest, DeletingTakesOnlyTheBoundCardAndLeavesNoUserBanks) {
    // One request has the right user and a wrong card, the next the right card and a wrong user.
    // Both must match for a deletion, and the count read afterwards shows that neither attempt
    // took the card away.
    EXPECT_EQ(remove("502")["error"], ServiceReply::kRefused);
    EXPECT_EQ(remove("501", "20001")["error"], ServiceReply::kRefused);
    EXPECT_EQ(list()["totalNum"], 1);

    const Json removed = remove("501");
    EXPECT_EQ(removed["error"], ServiceReply::kSuccess);
    EXPECT_EQ(removed["msg"], "删除成功");
    EXPECT_FALSE(account_.bankCard().has_value());
    EXPECT_FALSE(list().contains("userBanks"));
    EXPECT_EQ(list()["totalNum"], 0);
    // A second deletion of the same id finds no card and is refused, so repeating the request does
    // not report success twice.
    EXPECT_EQ(remove("501")["error"], ServiceReply::kRefused);
}

TEST_F(BankCardOperationsTest, TheCodeComesWithTheBankNames) {
    const Json reply = run("167", {{"userId", "10086"}});
    EXPECT_EQ(reply["error"], ServiceReply::kSuccess);
    // An ASSERT stops the test before the index [0] below is applied to something that is not an
    // array.
    ASSERT_TRUE(reply["bankCodeNames"].is_array());
    EXPECT_FALSE(reply["bankCodeNames"].empty());
    EXPECT_EQ(reply["bankCodeNames"][0], "中国工商银行");
}

TEST_F(BankCardOperationsTest, BindingTakesTheDemoCodeAndReplacesTheCard) {
    struct Refusal {
        const char* number;
        const char* code;
        const char* name;
        const char* msg;
    };
    // Each row spoils one field of a binding that would otherwise succeed. The lengths 11 and 20
    // lie outside the accepted range, spaces between the digits are not stripped, and " 246810"
    // shows that the code is compared without trimming.
    const Refusal refusals[] = {
        {"   ", "246810", "王小明", "银行卡号格式不正确"},
        {"62258802123", "246810", "王小明", "银行卡号格式不正确"},           // 11 digits
        {"62258802123456789012", "246810", "王小明", "银行卡号格式不正确"},  // 20
        {"6225 8802 1234 5678", "246810", "王小明", "银行卡号格式不正确"},
        {"6225880212345678", "", "王小明", "短信验证码错误"},
        {"6225880212345678", " 246810", "王小明", "短信验证码错误"},
        {"6225880212345678", "246810", "", "请输入持卡人姓名"},
    };
    for (const auto& r : refusals) {
        const Json reply = bind(r.number, r.code, r.name);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << r.number << "|" << r.code;
        EXPECT_EQ(reply["msg"], r.msg) << r.number << "|" << r.code;
    }
    EXPECT_EQ(list()["userBanks"]["card_id"], 501);  // untouched

    // Card 501 is still bound at this point, so a binding replaces the present card and needs no
    // deletion first.
    EXPECT_EQ(bind("6225880212345678", "246810")["error"], ServiceReply::kSuccess);
    const Json bound = list()["userBanks"];
    EXPECT_EQ(bound["bank_name"], "招商银行");
    EXPECT_EQ(bound["bankNo"], "6225880212345678");
    EXPECT_EQ(bound["accountName"], "王小明");
    // The comparison is strict: even the first bound card gets an id above kFirstBoundId. The
    // value is read as long long so that two plain integers are compared.
    EXPECT_GT(bound["card_id"].get<long long>(), BankCardOperations::kFirstBoundId);
    // The list's object and the card held by the account must be equal, because other operations
    // read the card from the account and not from this reply.
    EXPECT_EQ(*account_.bankCard(), bound);

    // Unbound first, then bound again: a new id, the bank unknown by its digits.
    ASSERT_EQ(remove(bound["card_id"].dump())["error"], ServiceReply::kSuccess);
    // Twelve digits are accepted where eleven were refused above, which fixes the lower limit. No
    // bank is known for 9999, so the name falls back to the general one while the binding still
    // succeeds.
    ASSERT_EQ(bind("999988887777", "246810")["error"], ServiceReply::kSuccess);
    EXPECT_EQ(list()["userBanks"]["bank_name"], "银行卡");
    EXPECT_NE(list()["userBanks"]["card_id"], bound["card_id"]);
}

// Over the wire, signed as the client signs: the server answers all four.
class BankCardWireTest : public testing::StandInTestCase {};

// The steps depend on each other through the state the server keeps: the default card is listed,
// replaced by the binding, listed again for its new id, deleted by that id and then gone from the
// list.
TEST_F(BankCardWireTest, TheServerAnswersTheCardOperations) {
    EXPECT_EQ(call({{"OPT", "98"}, {"body", ""}, {"id", "10086"}}).json["userBanks"]["card_id"], 501);
    EXPECT_EQ(call({{"OPT", "167"}, {"userId", "10086"}}).json["error"], "-1");
    EXPECT_EQ(call({{"OPT", "99"},
                    {"bankCardNo", "6228480012345678"},
                    {"bankCardMobile", "13800138000"},
                    {"validateCode", "246810"},
                    {"accountName", "王小明"},
                    {"userId", "10086"}})
                  .json["error"],
              "-1");
    const Json card = call({{"OPT", "98"}, {"body", ""}, {"id", "10086"}}).json["userBanks"];
    EXPECT_EQ(card["bank_name"], "中国农业银行");
    EXPECT_EQ(
        call({{"OPT", "133"}, {"body", ""}, {"user_id", "10086"}, {"accountId", card["card_id"].dump()}})
            .json["error"],
        "-1");
    EXPECT_FALSE(call({{"OPT", "98"}, {"body", ""}, {"id", "10086"}}).json.contains("userBanks"));
}

}  // namespace
}  // namespace bank_card_operations_test
}  // namespace standin
