// Applying to transfer one of the demo lender's investments (43) over the
// shipped data: what the server checks, the transfer it adds to the book,
// and the client's form against the stand-in server.

#include "transfer_application_operation.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "app/app_delegate.h"
#include "creditor_right_book.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "transfer/finance_transfer_view_controller.h"
#include "user/user_info.h"
#include "wire_cipher.h"

namespace standin {
namespace transfer_application_operation_test {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::string>;

// Wall-clock milliseconds since the epoch, the unit in which the book keeps end_time, so the two
// can be compared directly.
std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// These tests call the registered operations directly, with no server or screen between. Each test
// gets its own book loaded from the shipped data, so an application accepted in one test is not
// seen by another.
class TransferApplicationOperationTest : public ::testing::Test {
  protected:
    // The account and the book are both built from data_, which therefore has to be declared
    // before them. The body then registers the operations that the tests look up by number.
    TransferApplicationOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)),
          book_(CreditorRightBook::load(data_)) {
        TransferApplicationOperation::install(registry_, book_, data_);
    }

    // A complete auction application for investment 3101 (5137.50 still to
    // collect), with `changes` laid over it.
    Json apply(const Values& changes = {}) {
        // The defaults form an application that is accepted as it stands, so a test names only
        // what it changes and the reply can be put down to that change.
        Values values{{"OPT", "43"},
                      {"body", ""},
                      {"id", "10086"},
                      {"invest_id", "3101"},
                      {"transferTitle", "个人消费周转借款债权转让"},
                      {"transferBP", "5000.5"},
                      {"transferWay", "2"},
                      {"transferReason", "急需资金周转"},
                      {"transferPeriods", "3"},
                      {"assigneeName", ""}};
        for (const auto& [key, value] : changes) {
            if (value == "<none>") {
                values.erase(key);
            } else {
                values[key] = value;
            }
        }
        const ServiceQuery query = ServiceQuery::of(values);
        // The result of find is dereferenced without a check, which relies on the constructor
        // having installed operation 43.
        return (*registry_.find("43"))(query, account_);
    }

    // Keep this order: members are initialised as declared, and data_ is read by the two after it.
    DataFiles data_;
    DemoAccount account_;
    std::shared_ptr<CreditorRightBook> book_;
    OperationRegistry registry_;
};

TEST_F(TransferApplicationOperationTest, AnAcceptedApplicationHeadsTheTransfersInAudit) {
    // The clock is read on both sides of the call, so the end time can be held between two exact
    // bounds instead of within a guessed tolerance.
    const std::int64_t before = nowMilliseconds();
    const Json reply = apply();
    const std::int64_t after = nowMilliseconds();
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess) << reply.dump();
    EXPECT_EQ(reply["msg"], "申请成功，请等待审核");
    // The shipped book has eight transfers, and the new one makes nine.
    ASSERT_EQ(book_->transfers().size(), 9u);
    // This refers to the element inside the book. The second application below puts another
    // transfer in front, so the later checks call front() again instead of using row.
    const Json& row = book_->transfers().front();
    EXPECT_EQ(row["sign"], "ts-8109");
    EXPECT_EQ(row["title"], "个人消费周转借款债权转让");
    EXPECT_EQ(row["status"], 0);
    // The type repeats the transferWay that was sent: 2 for the auction here, 1 for the directed
    // transfer below.
    EXPECT_EQ(row["type"], 2);
    // The price was sent as the text "5000.5" and is kept as a number.
    EXPECT_DOUBLE_EQ(row["transfer_price"].get<double>(), 5000.5);
    EXPECT_EQ(row["max_price"], 0);
    // The name is that of the investment, while the title above is the one the applicant typed.
    EXPECT_EQ(row["name"], "个人消费周转借款");
    // Three days from the application.
    const std::int64_t end = row["end_time"]["time"].get<std::int64_t>();
    // Three periods are 3 * 86400000 = 259200000 milliseconds. The server takes its own time
    // somewhere between before and after, so the end must lie between those two plus that span.
    EXPECT_GE(end, before + 3 * 86400000LL);
    EXPECT_LE(end, after + 3 * 86400000LL);

    // A directed one on another investment, the whole principal, the next sign.
    const Json directed = apply({{"invest_id", "3105"},
                                 {"transferWay", "1"},
                                 {"assigneeName", "li_na88"},
                                 {"transferBP", "2340"},
                                 {"transferPeriods", "1"}});
    ASSERT_EQ(directed["error"], ServiceReply::kSuccess) << directed.dump();
    // The sign counts on by one from ts-8109, and the newest application is again at the front.
    EXPECT_EQ(book_->transfers().front()["sign"], "ts-8110");
    EXPECT_EQ(book_->transfers().front()["type"], 1);
    EXPECT_EQ(book_->transfers().front()["name"], "个体商户进货周转");
}

// Each refusal names what is wrong and leaves the book as it was.
TEST_F(TransferApplicationOperationTest, WhatTheServerRefuses) {
    struct Case {
        Values changes;
        const char* message;
    };
    // Each case spoils one thing in the good application; the directed ones need two changes
    // because the name only matters with way 1. The edges are deliberate: 3101x starts with a
    // valid id, 100.255 has a third decimal, and 5137.51 is one cent over the principal.
    const Case cases[] = {
        {{{"id", "<none>"}}, "请先登录"},
        {{{"id", "10087"}}, "请先登录"},
        {{{"invest_id", "9999"}}, "该投资不存在"},
        {{{"invest_id", "3101x"}}, "该投资不存在"},
        {{{"invest_id", "<none>"}}, "该投资不存在"},
        {{{"invest_id", "3102"}}, "该债权正在转让或已转让"},  // being transferred
        {{{"invest_id", "3103"}}, "该债权正在转让或已转让"},  // transferred out
        {{{"transferTitle", "  "}}, "请填写转让标题"},
        {{{"transferBP", ""}}, "请输入正确的转让底价"},
        {{{"transferBP", "0"}}, "请输入正确的转让底价"},
        {{{"transferBP", "-5"}}, "请输入正确的转让底价"},
        {{{"transferBP", "100.255"}}, "请输入正确的转让底价"},
        {{{"transferBP", "一千"}}, "请输入正确的转让底价"},
        {{{"transferBP", "5137.51"}}, "转让底价不能高于代收本金5137.50元"},
        {{{"transferWay", "0"}}, "请选择转让方式"},
        {{{"transferWay", "3"}}, "请选择转让方式"},
        {{{"transferPeriods", "0"}}, "请选择转让期限"},
        {{{"transferPeriods", "6"}}, "请选择转让期限"},
        {{{"transferPeriods", "15"}}, "请选择转让期限"},
        {{{"transferWay", "1"}, {"assigneeName", " "}}, "请输入受让会员用户名"},
        {{{"transferWay", "1"}, {"assigneeName", "<none>"}}, "请输入受让会员用户名"},
    };
    // All cases run against the same book, which works only because a refusal changes nothing. If
    // one were accepted, 3101 would count as being transferred and later cases could fail with the
    // wrong message.
    for (const auto& c : cases) {
        const Json reply = apply(c.changes);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.message;
        EXPECT_EQ(reply["msg"], c.message);
    }
    // Still the eight shipped transfers, checked before the accepted application below adds one.
    EXPECT_EQ(book_->transfers().size(), 8u);
    // The whole principal still to collect is a price.
    EXPECT_EQ(apply({{"transferBP", "5137.50"}})["error"], ServiceReply::kSuccess);
}

// The second application differs in its way and assignee, so the refusal rests on the investment
// and not on the form being a repeat. The count stays at 8 + 1 = 9.
TEST_F(TransferApplicationOperationTest, AnInvestmentIsAppliedForOnce) {
    ASSERT_EQ(apply()["error"], ServiceReply::kSuccess);
    const Json again = apply({{"transferWay", "1"}, {"assigneeName", "li_na88"}});
    EXPECT_EQ(again["error"], ServiceReply::kRefused);
    EXPECT_EQ(again["msg"], "该债权正在转让或已转让");
    EXPECT_EQ(book_->transfers().size(), 9u);
}

// The receivables list shows the investment applied for as being
// transferred from then on, and every other one as its file has it; a
// refused application changes none.
TEST_F(TransferApplicationOperationTest, TheReceivablesShowAnInvestmentAppliedForAsBeingTransferred) {
    // Asks operation 42 for the receivables and reduces the rows to investment id and transfer
    // status. Comparing whole maps also catches an investment that is missing or added, not just a
    // changed status.
    const auto statuses = [this] {
        const ServiceQuery query =
            ServiceQuery::of({{"OPT", "42"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}});
        const Json reply = (*registry_.find("42"))(query, account_);
        EXPECT_EQ(reply["error"], ServiceReply::kSuccess) << reply.dump();
        std::map<int, int> byInvestment;
        for (const auto& row : reply["list"])
            byInvestment[row["id"].get<int>()] = row["transfer_status"].get<int>();
        return byInvestment;
    };
    // 0 is free to transfer, 1 is being transferred and -1 is transferred out, matching the
    // refusals of 3102 and 3103 above.
    const std::map<int, int> shipped{{3101, 0}, {3102, 1}, {3103, -1}, {3104, 0}, {3105, 0}};
    ASSERT_EQ(statuses(), shipped);

    // Only the price differs from the accepted application below: 6000 is refused for this
    // investment where 2000 passes.
    ASSERT_EQ(apply({{"invest_id", "3104"}, {"transferBP", "6000"}})["error"], ServiceReply::kRefused);
    EXPECT_EQ(statuses(), shipped);

    ASSERT_EQ(apply({{"invest_id", "3104"}, {"transferBP", "2000"}})["error"], ServiceReply::kSuccess);
    // Copying the shipped statuses and changing one entry makes the comparison cover the four
    // other investments too.
    std::map<int, int> applied = shipped;
    applied[3104] = 1;
    EXPECT_EQ(statuses(), applied);

    // The list is refused to an id other than the account's, as the application is.
    const ServiceQuery stranger = ServiceQuery::of({{"OPT", "42"}, {"body", ""}, {"id", "10087"}});
    EXPECT_EQ((*registry_.find("42"))(stranger, account_)["error"], ServiceReply::kRefused);
}

// The form against the stand-in server: a refusal keeps it, an acceptance
// leaves it and tells the list behind it.
class TransferApplicationScreen : public testing::StandInTestCase {
  protected:
    // The plain controller list is the root of the navigation, standing in the place of the screen
    // that the form returns to.
    TransferApplicationScreen() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Registration takes only a weak pointer, so the observer member keeps the token alive for
        // as long as the fixture. Its int is never counted; notified holds the number of
        // notifications. The handler captures this and so depends on the fixture's lifetime.
        kit::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(observer), mw::FinanceTransferViewController::kSuccessNotification,
            [this](const kit::Notification&) { ++notified; });
    }
    ~TransferApplicationScreen() override {
        // The banner is shared by the whole process, so a message still showing here would be
        // visible to the next test.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> list = kit::make<kit::ViewController>();
    // Built from list, which must stay declared above it.
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(list);
    std::shared_ptr<int> observer = std::make_shared<int>();
    int notified = 0;
    kit::testing::Driver driver;
};

TEST_F(TransferApplicationScreen, ADirectedApplicationNeedsTheNameThenLeaves) {
    auto form = kit::make<mw::FinanceTransferViewController>();
    // These are set before the push, so the form has them when its view loads. The price typed
    // below, 2000, is one the server accepts for investment 3104.
    form->investId = 3104;
    form->bidAmount = "￥2006.58";
    form->borrowID = "2005";
    navigation->pushViewController(form, false);
    // The button serves as the sign that the form has been built; typing before that would find no
    // fields.
    ASSERT_TRUE(waitFor([&] { return form->SureBtn != nullptr; }));

    ASSERT_TRUE(driver.type(form->transferTitle, "新手专享体验标债权转让"));
    ASSERT_TRUE(driver.type(form->transferBP, "2000"));
    ASSERT_TRUE(driver.openComboBox(form->comboBox));
    // The refusal that follows, asking for the assignee's name, shows that this row chose the
    // directed way.
    ASSERT_TRUE(driver.pickComboRow(form->comboBox, 1));
    ASSERT_TRUE(driver.openComboBox(form->dateBox));
    ASSERT_TRUE(driver.pickComboRow(form->dateBox, 4));
    ASSERT_TRUE(driver.tapButton("确认申请"));
    ASSERT_TRUE(waitFor([&] { return driver.banner().visible; }));
    EXPECT_EQ(driver.banner().text, "请输入受让会员用户名");
    // Without this the next wait for a visible banner could be met at once by the old message.
    kit::Banner::shared()->dismiss();

    // The form is still open with everything typed before, so only the missing name is added and
    // the same button sends it again.
    ASSERT_TRUE(driver.type(form->NameTextField, "li_na88"));
    ASSERT_TRUE(driver.tapButton("确认申请"));
    ASSERT_TRUE(waitFor([&] { return driver.banner().visible; }));
    EXPECT_EQ(driver.banner().text, "申请成功，请等待审核");
    // Leaving the form and telling the list are separate effects, so both are checked: one
    // notification, and the list on top again.
    ASSERT_TRUE(waitFor([&] { return notified == 1; }));
    EXPECT_EQ(navigation->topViewController(), list);
}

}  // namespace
}  // namespace transfer_application_operation_test
}  // namespace standin
