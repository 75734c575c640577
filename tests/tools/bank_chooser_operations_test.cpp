// The older card screens' requests: the bank chooser's names (167 with
// "body"), the older binding (99 with the older keys) and the web recharge
// page.

#include "bank_chooser_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "bank_card_operations.h"
#include "data_files.h"
#include "demo_account.h"
#include "funds/bank_name_view_controller.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "recharge_web_page.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace bank_chooser_operations_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// Both sets of operations go into one registry, the current card operations first and the
// chooser's after them. Codes 167 and 99 serve both the older and the current screens, so the
// tests send each code with either set of keys and check that the other set still gets its own
// answer.
class BankChooserOperationsTest : public ::testing::Test {
  protected:
    BankChooserOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        BankCardOperations::install(operations_, data_.account());
        BankChooserOperations::install(operations_);
    }

    // The code is added to a copy of the keys and the handler runs on account_, so a binding made
    // by one call is visible to a later list request in the same test.
    Json run(const std::string& code, Request keys) {
        keys["OPT"] = code;
        return (*operations_.find(code))(ServiceQuery::of(keys), account_);
    }
    // The older keys carry no validation code, and the binding is expected to succeed without one.
    // The card number comes in "addAccount" and the user in "id", where the current form uses
    // "bankCardNo" and "userId".
    Json olderBind(const std::string& number, const std::string& user = "10086") {
        return run("99", {{"body", ""},
                          {"addBankCode", "-1"},
                          {"addProviceCode", "-2"},
                          {"addCityCode", "-3"},
                          {"addBranchBankName", "西湖支行"},
                          {"addAccount", number},
                          {"addAccountName", "王小明"},
                          {"id", user}});
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

// The names come from the server's reply and the icons from the client's own lookup, so a name
// spelt differently on either side shows up as a missing icon.
TEST_F(BankChooserOperationsTest, TheChoosersNamesHitEveryIconAndOneHitsNone) {
    const Json reply = run("167", {{"body", ""}, {"id", "10086"}});
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess);
    ASSERT_TRUE(reply["bankCodeNames"].is_array());
    // A set drops repeats, so several names may lead to the same icon. What counts is that the
    // icons reached are exactly the ones listed below, the default icon among them.
    std::set<std::string> icons;
    for (const auto& name : reply["bankCodeNames"]) {
        icons.insert(mw::bankNameViewController::iconNameForBank(name.get<std::string>()));
    }
    EXPECT_EQ(icons, (std::set<std::string>{
                         "BankcardIcon.bundle/BOC", "BankcardIcon.bundle/ICBC", "BankcardIcon.bundle/CCB",
                         "BankcardIcon.bundle/ABC", "BankcardIcon.bundle/COMM", "BankcardIcon.bundle/CMB",
                         "BankcardIcon.bundle/CEB", "BankcardIcon.bundle/SPABANK", "BankcardIcon.bundle/CIB",
                         "BankcardIcon.bundle/SPDB", "BankcardIcon.bundle/CITIC",
                         "BankcardIcon.bundle/bankDefaultIcon"}));

    // The current form's code request keeps its own reply.
    const Json code = run("167", {{"userId", "10086"}});
    // Without "body" the same code 167 is taken as the current form's request, which answers with
    // the message that the code was sent as well as with the names.
    EXPECT_EQ(code["msg"], "短信验证码已发送");
    EXPECT_EQ(code["bankCodeNames"], BankCardOperations::bankNames());
}

TEST_F(BankChooserOperationsTest, TheOlderKeysBindTheCardForTheDemoLender) {
    const Json bound = olderBind("6227000012345678");
    EXPECT_EQ(bound["error"], ServiceReply::kSuccess) << bound.dump();
    // The card is read back through the current list operation, which shows that the older binding
    // stores it in the same place and derives the bank name from the number: 6227 gives 中国建设银行.
    const Json list = run("98", {{"body", ""}, {"id", "10086"}});
    EXPECT_EQ(list["userBanks"]["bankNo"], "6227000012345678");
    EXPECT_EQ(list["userBanks"]["bank_name"], "中国建设银行");
    EXPECT_EQ(list["userBanks"]["accountName"], "王小明");

    // The older form keeps two of the limits: a user other than the demo lender is refused, and so
    // is a number of five digits.
    EXPECT_EQ(olderBind("6227000012345678", "20001")["error"], ServiceReply::kRefused);
    EXPECT_EQ(olderBind("62227")["error"], ServiceReply::kRefused);
    // The current keys still ask for the code.
    EXPECT_EQ(run("99", {{"bankCardNo", "6222020200112345678"},
                         {"accountName", "王小明"},
                         {"userId", "10086"},
                         {"validateCode", "000000"}})["error"],
              ServiceReply::kRefused);
}

class RechargeWebPageTest : public testing::StandInTestCase {};

TEST_F(RechargeWebPageTest, TheRechargePageNamesItsUserEscaped) {
    struct Case {
        const char* target;
        const char* shows;
        // Text that must not occur anywhere in the page, or null where there is nothing to rule
        // out.
        const char* never;
    };
    // In the second row %3Cb%3E%22x decodes to <b>"x and must come back as &lt;b&gt;&quot;x. The
    // forbidden strings are searched for in the whole body, so the page's own markup may not use
    // <b>, and the page without a user may not contain 用户 in any other sentence.
    const Case cases[] = {
        {"/front/account/recharge?id=123", "用户 123：", nullptr},
        {"/front/account/recharge?id=%3Cb%3E%22x", "用户 &lt;b&gt;&quot;x：", "<b>"},
        {"/front/account/recharge?id=", "请先登录后再充值。", "用户"},
        {"/front/account/recharge", "请先登录后再充值。", "用户"},
    };
    for (const auto& c : cases) {
        const auto page = get(c.target);
        // A missing or empty id is not an HTTP error: the page answers 200 and asks the visitor to
        // log in.
        EXPECT_EQ(page.status, 200) << c.target;
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8") << c.target;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.target << ": " << page.body;
        if (c.never) {
            EXPECT_EQ(page.body.find(c.never), std::string::npos) << c.target;
        }
    }
}

}  // namespace
}  // namespace bank_chooser_operations_test
}  // namespace standin
