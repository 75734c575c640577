// The demo borrower's bills over the wire: the list (87), one bill (88), its
// repayment (89) and the loan behind it (38), signed as the client signs them.

#include "borrower_bill_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/billing_details_view_controller.h"
#include "common/encrypt_des.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace borrower_bill_operations_test {
namespace {

using Json = nlohmann::json;

// Checks the server's bill answers in two ways: by sending parameter sets and reading the JSON,
// and by driving the client's own detail screen against the server. Each request helper of the
// first fixture passes its parameters through ask, with the demo user's id unless a test gives
// another. A repayment moves the balances, the bill, its loan and the list together, so the
// repayment tests read these again afterwards and compare exact figures. The second fixture sets
// up the application, user and window before it opens a screen.
constexpr const char* kDemo = "10086";

class BorrowerBillOperationsTest : public testing::StandInTestCase {
  protected:
    Json ask(kit::Parameters parameters) { return call(std::move(parameters)).json; }
    // The key narrows the list by title, and an empty key asks for the whole list. Page numbers
    // start at 1 and travel as text.
    Json list(const std::string& page, const std::string& key = "", const std::string& id = kDemo) {
        return ask({{"OPT", "87"},
                    {"body", ""},
                    {"id", id},
                    {"payType", "0"},
                    {"isOverType", "0"},
                    {"keyType", "0"},
                    {"key", key},
                    {"currPage", page}});
    }
    Json bill(const std::string& billId, const std::string& id = kDemo) {
        return ask({{"OPT", "88"}, {"body", ""}, {"billId", billId}, {"id", id}});
    }
    Json loan(const std::string& billId, const std::string& id = kDemo) {
        return ask({{"OPT", "38"}, {"body", ""}, {"id", id}, {"billId", billId}});
    }
    // Uses the client's own cipher under the fixture's key, so the server has to decipher what a
    // real client would send.
    std::string enciphered(const std::string& password) {
        return mw::encryptDES::encrypt3DES(password, keys().cipherKey);
    }
    // An empty password leaves dealPwd out of the request altogether, which is how the
    // missing-password case is made. The default password is the one the server accepts.
    Json repay(const std::string& billId, const std::string& amount, const std::string& password = "135790",
               const std::string& id = kDemo) {
        kit::Parameters parameters{{"OPT", "89"}, {"body", ""}, {"billId", billId}, {"payAmount", amount}};
        if (!password.empty()) parameters["dealPwd"] = enciphered(password);
        parameters["id"] = id;
        return ask(parameters);
    }
    Json balances() { return ask({{"OPT", "164"}, {"body", ""}, {"id", kDemo}, {"userId", kDemo}}); }
    // The reply holds milliseconds and formatDate takes seconds, hence the division. The zone is
    // fixed at GMT+8, so a bill due near midnight on the last day falls in the same month on any
    // machine.
    static std::string monthOf(const Json& row) {
        return kit::formatDate(static_cast<double>(row["repayment_time"]["time"].get<std::int64_t>()) / 1000,
                               "yyyy年MM月", kit::TimeZone::gmt8());
    }
};

TEST_F(BorrowerBillOperationsTest, TwoPagesOfBillsNewestFirstAMonthAcrossTheBoundary) {
    const Json first = list("1");
    const Json second = list("2");
    ASSERT_EQ(first["error"], "-1") << first.dump();
    EXPECT_EQ(first["page"]["totalCount"], 16);
    ASSERT_EQ(first["page"]["page"].size(), 10u);
    ASSERT_EQ(second["page"]["page"].size(), 6u);
    // A page past the end gives an empty array; the 16 bills end on page 2.
    EXPECT_TRUE(list("3")["page"]["page"].empty());

    std::set<std::string> ids;
    std::set<int> statuses, unpaidChecks;
    // The highest value lets the first row pass whatever its date. It is set once, outside both
    // loops, so the order is also checked from the last row of page 1 to the first row of page 2.
    std::int64_t previous = INT64_MAX;
    for (const Json* page : {&first, &second}) {
        for (const Json& row : (*page)["page"]["page"]) {
            SCOPED_TRACE(row.dump());
            ids.insert(row["sign"].get<std::string>());
            statuses.insert(row["status"].get<int>());
            const std::int64_t due = row["repayment_time"]["time"];
            // Equal due dates are allowed; only a later date after an earlier one fails.
            EXPECT_LE(due, previous);
            previous = due;
            EXPECT_TRUE(row["title"].is_string() && row["repayment_amount"].is_string());
            const int status = row["status"];
            // Only the two unpaid statuses count here. chechPeriod tells how many earlier periods
            // must be repaid first.
            if (status == -1 || status == -2) unpaidChecks.insert(row["chechPeriod"].get<int>());
            // The check runs both ways: an overdue mark needs status -2 or 2, and either of these
            // statuses needs the mark.
            EXPECT_EQ(row["is_overdue"] != 0, status == -2 || status == 2);
        }
    }
    // The pages hold 10 + 6 rows, so 16 distinct numbers mean that no bill appears on both pages.
    EXPECT_EQ(ids.size(), 16u);
    // The set sorts as text, which matches numeric order here because the numbers all have four
    // digits.
    EXPECT_EQ(*ids.begin(), "7001");
    EXPECT_EQ(*ids.rbegin(), "7016");
    EXPECT_EQ(statuses, (std::set<int>{-2, -1, 1, 2}));
    EXPECT_TRUE(unpaidChecks.contains(0) && unpaidChecks.contains(2));
    // One month is split between the pages on purpose: a list grouped by month has to carry on the
    // same group when page 2 arrives.
    EXPECT_EQ(monthOf(first["page"]["page"].back()), monthOf(second["page"]["page"].front()));

    const Json found = list("1", "车辆");
    ASSERT_EQ(found["page"]["page"].size(), 4u);
    // The total counts the matches of the search, not all 16 bills.
    EXPECT_EQ(found["page"]["totalCount"], 4);
    for (const Json& row : found["page"]["page"]) EXPECT_EQ(row["title"], "车辆抵押短期周转");
}

TEST_F(BorrowerBillOperationsTest, ABillWithItsPeriodsAndTheLiveBalances) {
    const Json shown = bill("7004");
    ASSERT_EQ(shown["error"], "-1") << shown.dump();
    EXPECT_EQ(shown["platformName"], "马罗威尔");
    EXPECT_EQ(shown["hotline"], "400-820-5888");
    // A reference into shown, which must therefore stay alive and unchanged while detail is read.
    const Json& detail = shown["billDetail"];
    EXPECT_EQ(detail["bid_title"], "个人消费周转借款");
    EXPECT_EQ(detail["current_pay_amount"], "1725.76");
    // JSON comparison is strict about types: loan_periods is the text "6" here, while
    // has_payed_periods is the number 3.
    EXPECT_EQ(detail["loan_periods"], "6");
    EXPECT_EQ(detail["has_payed_periods"], 3);
    EXPECT_EQ(detail["user_balance"], "36520.75");
    EXPECT_EQ(detail["user_amount"], "128650.50");
    EXPECT_EQ(detail["user_name"], "demo");
    EXPECT_TRUE(detail["repayment_time"]["time"].is_number() &&
                detail["produce_bill_time"]["time"].is_number());
    ASSERT_EQ(shown["page"]["page"].size(), 6u);
    // Three periods are repaid, so index 3, the fourth, is the one now due, and it is overdue.
    EXPECT_EQ(shown["page"]["page"][3]["status"], -2);
    EXPECT_EQ(shown["page"]["page"][3]["overdue_mark"], 1);

    // A null billDetail is not a refusal: the periods still come with it.
    EXPECT_TRUE(bill("7009")["billDetail"].is_null());
    EXPECT_EQ(bill("7009")["page"]["page"].size(), 6u);
    // One loan sends its figures as numbers.
    EXPECT_TRUE(bill("7011")["billDetail"]["loan_periods"].is_number());

    const Json summary = loan("7004");
    ASSERT_EQ(summary["error"], "-1");
    // All of these are texts, even the counts. interestSum is the total of the instalments, 6 ×
    // 1725.76 = 10354.56, and paid and remaining periods add up to borrowNum.
    const std::vector<std::pair<const char*, const char*>> texts{{"borrowTitle", "个人消费周转借款"},
                                                                 {"borrowAmount", "10000.00"},
                                                                 {"interestSum", "10354.56"},
                                                                 {"borrowNum", "6"},
                                                                 {"annualRate", "9.6%"},
                                                                 {"eachPayment", "1725.76"},
                                                                 {"paidPeriods", "3"},
                                                                 {"remainPeriods", "3"}};
    for (const auto& [key, text] : texts) EXPECT_EQ(summary[key], text) << key;
    // The lender's bills still answer.
    EXPECT_EQ(loan("3001")["borrowTitle"], "个人消费周转借款");
}

TEST_F(BorrowerBillOperationsTest, ARepaymentIsRefusedUntilEverythingHolds) {
    struct Case {
        const char* name;
        Json reply;
        const char* message;
    };
    // The replies are fetched while this array is being filled, in the order written, so all nine
    // requests have been answered before the first check. Each case but the first two sends the
    // right password, so that its own message can show.
    const Case cases[] = {
        {"no deal password", repay("7004", "1725.76", ""), "请输入交易密码"},
        {"wrong deal password", repay("7004", "1725.76", "123456"), "交易密码错误"},
        {"another amount", repay("7004", "1725.00"), "还款金额与本期应还金额不符"},
        {"no amount", repay("7004", ""), "还款金额与本期应还金额不符"},
        {"already repaid", repay("7001", "1725.76"), "该账单已还款"},
        {"short of balance", repay("7016", "40400.00"), "可用余额不足，请先充值"},
        {"unknown bill", repay("9999", "1.00"), "账单不存在"},
        {"a lender's bill", repay("3001", "1.00"), "账单不存在"},
        {"another user", repay("7004", "1725.76", "135790", "10087"), "请先登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(c.reply["msg"], c.message);
    }
    // None of the nine attempts took money.
    EXPECT_EQ(balances()["back_amount"], "36520.75");
    // A different user and an empty id are refused by the list, the bill and the loan alike, even
    // for a bill that exists.
    for (const char* id : {"10087", ""}) {
        EXPECT_EQ(list("1", "", id)["error"], ServiceReply::kRefused);
        EXPECT_EQ(bill("7004", id)["error"], ServiceReply::kRefused);
        EXPECT_EQ(loan("7004", id)["error"], ServiceReply::kRefused);
    }
    EXPECT_EQ(bill("9999")["error"], ServiceReply::kRefused);
}

TEST_F(BorrowerBillOperationsTest, ARepaymentLowersTheBalanceAndShowsEverywhere) {
    const Json paid = repay("7004", "1725.76");
    ASSERT_EQ(paid["error"], "-1") << paid.dump();
    EXPECT_EQ(paid["msg"], "还款成功");

    // Both figures fall by the same instalment: 36520.75 - 1725.76 = 34794.99 and 128650.50 -
    // 1725.76 = 126924.74.
    const Json after = balances();
    EXPECT_EQ(after["back_amount"], "34794.99");
    EXPECT_EQ(after["account_sum"], "126924.74");
    // Asks for the next bill of the same loan, so the change must show through the loan and not
    // just on the bill that was repaid.
    const Json shown = bill("7005");
    EXPECT_EQ(shown["billDetail"]["user_balance"], "34794.99");
    EXPECT_EQ(shown["billDetail"]["has_payed_periods"], 4);
    EXPECT_EQ(shown["page"]["page"][3]["status"], 2);  // repaid late
    EXPECT_EQ(loan("7005")["paidPeriods"], "4");
    // The next period needs no earlier one now; the one after, one.
    std::map<std::string, Json> rows;
    // Kept in a variable because the loop refers into it; a reply used straight from the call
    // could be destroyed before the loop reads its rows.
    const Json page = list("1");
    for (const Json& row : page["page"]["page"]) rows[row["sign"].get<std::string>()] = row;
    // A number absent from page 1 would read as null here and fail the comparison.
    EXPECT_EQ(rows["7004"]["status"], 2);
    EXPECT_EQ(rows["7005"]["chechPeriod"], 0);
    EXPECT_EQ(rows["7006"]["chechPeriod"], 1);
    // Repaying twice is refused, and the balance below shows that the instalment was taken once.
    EXPECT_EQ(repay("7004", "1725.76")["msg"], "该账单已还款");
    EXPECT_EQ(balances()["back_amount"], "34794.99");
}

}  // namespace
}  // namespace borrower_bill_operations_test
}  // namespace standin

namespace standin {
namespace borrower_bill_operations_test {
namespace {

// The bill detail as a bill push opens it, against the stand-in server: the
// server judges the repayment the client sends, and the next load shows it.
class BillDetailScreenData : public testing::StandInTestCase {
  protected:
    // The user is set on the delegate before the window shows anything, so a screen opened later
    // finds someone signed in.
    BillDetailScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The alerts and the application are shared by the whole process, so they are cleared for the
    // next test. This body runs before the members are destroyed, while app and window still
    // exist.
    ~BillDetailScreenData() override {
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    std::shared_ptr<mw::BillingDetailsViewController> open(const std::string& billId) {
        auto container = mw::AppDelegate::pushDetail("2", billId);
        navigation->presentViewController(container, false);
        auto screen =
            std::dynamic_pointer_cast<mw::BillingDetailsViewController>(container->topViewController());
        EXPECT_TRUE(screen);
        // The load finishes on the run loop, so the test waits up to ten seconds for the balance
        // to appear. This also works for a bill without detail, since its balance is shown as
        // "0.00 元".
        EXPECT_TRUE(
            kit::RunLoop::main().runUntil([&] { return !screen->balanceLabel->text().empty(); }, 10.0));
        return screen;
    }
    // Goes through the repayment as a user does, from button to password prompt to confirmation,
    // and returns the text of the banner that follows, or "no alert" if no prompt opened.
    std::string repay(const std::string& password) {
        // A banner left from an earlier attempt would end the wait below at once and hand back the
        // old message.
        kit::Banner::shared()->dismiss();
        EXPECT_TRUE(driver.tapButton(mw::BillingDetailsViewController::kRepayTitle));
        auto alert = driver.topAlert();
        if (!alert) return "no alert";
        EXPECT_TRUE(driver.type(alert->textFieldAtIndex(0), password));
        EXPECT_TRUE(driver.tapAlertButton("确定"));
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().visible; }, 10.0));
        return driver.banner().text;
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(BillDetailScreenData, TheServerJudgesTheRepaymentAndTheNextLoadShowsIt) {
    auto screen = open("7004");
    EXPECT_EQ(screen->billTitleLabel->text(), "个人消费周转借款");
    EXPECT_EQ(screen->amountLabel->text(), "128650.50 元");
    EXPECT_EQ(screen->balanceLabel->text(), "36520.75 元");
    EXPECT_EQ(repay("111111"), "交易密码错误");
    // The wrong password left the screen open, so the second attempt is made on the same one.
    EXPECT_EQ(repay("135790"), "还款成功");
    // After a success the client closes the screen itself. The wait makes sure it is gone before
    // the next one is presented.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !navigation->presentedViewController(); }, 10.0));

    screen = open("7004");
    EXPECT_EQ(screen->balanceLabel->text(), "34794.99 元");
    EXPECT_EQ(screen->amountLabel->text(), "126924.74 元");
    // This refusal leaves the screen presented, so it has to be dismissed before another bill is
    // opened.
    EXPECT_EQ(repay("135790"), "该账单已还款");

    // A bill whose detail is null still shows, with nothing to repay.
    navigation->dismissViewController(false);
    screen = open("7009");
    EXPECT_EQ(screen->balanceLabel->text(), "0.00 元");
    EXPECT_EQ(screen->billTitleLabel->text(), "");
}

}  // namespace
}  // namespace borrower_bill_operations_test
}  // namespace standin
