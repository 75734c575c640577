// A bid's detail as the bid detail screen loads it: every demo bid answers
// with the screen's keys, its figures follow the live catalogue and its end
// lies a fixed time after the server's start.

#include "bid_detail_operation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "data_files.h"
#include "demo_account.h"
#include "invest/bid_detail_header_view.h"
#include "invest/borrowing_details_view_controller.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "server_time.h"
#include "service_reply.h"
#include "src/test_roles.h"
#include "stand_in_fixture.h"

namespace standin {
namespace bid_detail_operation_test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// 2024-07-01 15:00:00 in GMT+0800.
const std::chrono::system_clock::time_point kStart{std::chrono::seconds(1719817200)};

// The clock is replaced by a function that reads now_, so a test moves time by assigning to that
// member. The members are initialised in the order of their declaration: now_ must stand before
// operation_, which may ask for the time while it is being built, and data_ before both account_
// and operation_.
class BidDetailOperationTest : public ::testing::Test {
  protected:
    BidDetailOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)),
          operation_(data_.operations().at("11"), [this] { return now_; }) {}

    // The user id is left empty, so the detail is asked for as a visitor who is not logged in.
    Json detail(const std::string& id) {
        return operation_(ServiceQuery::of({{"OPT", "11"}, {"body", ""}, {"borrowId", id}, {"userId", ""}}),
                          account_);
    }

    DataFiles data_;
    DemoAccount account_;
    std::chrono::system_clock::time_point now_ = kStart;
    BidDetailOperation operation_;
};

TEST_F(BidDetailOperationTest, EveryDemoBidAnswersWithTheScreensKeys) {
    // Counts the fully funded bids while units gathers the period units, so that the end of the
    // test can check what the demo data covers as a whole.
    int full = 0;
    std::set<std::string> units;
    for (const auto& bid : account_.bids()) {
        const std::string id = bid["id"];
        SCOPED_TRACE(id);
        const Json reply = detail(id);
        ASSERT_EQ(reply["error"], "-1");
        for (const char* key : {"borrowTitle",
                                "borrowAmount",
                                "annualRate",
                                "period",
                                "periodUnit",
                                "paymentMode",
                                "hasinvestAmount",
                                "borrowid",
                                "no",
                                "bidUserIdSign",
                                "bidIdSign",
                                "borrowDetails",
                                "borrowername",
                                "borrowerSex",
                                "borrowerRegistPlacePro",
                                "borrowerRegistPlaceCity",
                                "borrowerEdu",
                                "borrowerMaritalStatus",
                                "currenttime",
                                "imageFilename"}) {
            // Amounts, rate and period must be JSON strings too; a number under one of these keys
            // fails, even with the right value.
            EXPECT_TRUE(reply[key].is_string()) << key;
        }
        // The progress and the age are the opposite case: these two have to be JSON numbers.
        EXPECT_TRUE(reply["schedules"].is_number());
        EXPECT_TRUE(reply["borrowerAge"].is_number());
        EXPECT_TRUE(reply["bidAttachmentsList"].is_array());
        EXPECT_TRUE(reply["bidInvestigationList"].is_array());
        for (const auto& picture : reply["bidAttachmentsList"]) EXPECT_TRUE(picture["fileName"].is_string());
        // The end of the bid is sent as a whole number of milliseconds since the epoch, and no
        // count of remaining seconds may appear beside it.
        EXPECT_TRUE(reply["remainTime"]["time"].is_number_integer());
        EXPECT_FALSE(reply.contains("remainSeconds"));
        EXPECT_EQ(reply["borrowid"], id);
        EXPECT_EQ(reply["borrowTitle"], bid["title"]);
        EXPECT_EQ(reply["periodUnit"], bid["period_unit"]);
        EXPECT_EQ(reply["currenttime"], "2024-07-01 15:00:00");
        // The comparison gives 0 or 1, so the sum is the number of bids at 100 percent or more.
        full += reply["schedules"].get<double>() >= 100;
        units.insert(reply["periodUnit"].get<std::string>());
    }
    // These two checks are about the shipped data: at least two bids must be full and the units
    // "0", "-1" and "1" must all occur, with no other. A change to the demo catalogue can break
    // them without a change to the code.
    EXPECT_GE(full, 2);
    EXPECT_EQ(units, (std::set<std::string>{"0", "-1", "1"}));
}

TEST_F(BidDetailOperationTest, FiguresFollowTheLiveCatalogue) {
    Json reply = detail("2003");
    // The figure agrees with the amounts: 57840.00 of 80000.00 is 72.3 percent. It is a number
    // here, although the catalogue may hold it as text.
    EXPECT_EQ(reply["schedules"], 72.3);
    EXPECT_EQ(reply["borrowAmount"], "80000.00");
    // The amount still open: 80000.00 − 57840.00.
    EXPECT_EQ(reply["hasinvestAmount"], "22160.00");
    EXPECT_EQ(reply["no"], "MW2003");
    EXPECT_EQ(reply["borrowername"], "赵强");
    EXPECT_EQ(reply["borrowerSex"], "男");  // from the facts every bid shares
    EXPECT_EQ(reply["bidAttachmentsList"].size(), 3u);

    // The reference points into the account's own catalogue, so the two assignments below change
    // what the next request reads without building the operation again.
    Json& bid = *account_.findBid("2003");
    bid["loan_schedule"] = "100";
    bid["has_invested_amount"] = "80000.00";
    reply = detail("2003");
    // The text "100" written to the catalogue comes out as the number 100, and the open amount is
    // worked out anew: 80000.00 less 80000.00 gives "0.00", still with two decimals.
    EXPECT_EQ(reply["schedules"], 100);
    EXPECT_EQ(reply["hasinvestAmount"], "0.00");

    // An amount in the millions keeps its cents and is written out in full, without grouping
    // commas or an exponent.
    EXPECT_EQ(detail("2016")["hasinvestAmount"], "10925000.48");
}

TEST_F(BidDetailOperationTest, EachBidEndsAFixedTimeAfterTheStart) {
    // Turns the reply's milliseconds back into a time point, so the ends can be compared with
    // kStart directly.
    const auto end = [&](const std::string& id) {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(detail(id)["remainTime"]["time"]));
    };
    EXPECT_EQ(end("2003"), kStart + 1830s);
    EXPECT_EQ(end("2005"), kStart + 90s);
    // A bid may have ended before the server started: this one lies an hour in the past and is
    // still answered, with an end earlier than the present.
    EXPECT_EQ(end("2013"), kStart - 3600s);
    EXPECT_EQ(end("2004"), kStart + 72h);
    // Later requests tell a later present and the same end.
    now_ = kStart + 10min;
    // Had the end been counted from the time of the request, it would now lie ten minutes later.
    // It has to stay at the start plus 1830 seconds.
    EXPECT_EQ(end("2003"), kStart + 1830s);
    EXPECT_EQ(detail("2003")["currenttime"], "2024-07-01 15:10:00");
    // Written as the server writes its clock.
    EXPECT_EQ(serverTimeText(end("2003")), "2024-07-01 15:30:30");
}

TEST_F(BidDetailOperationTest, AnUnknownBidIsRefused) {
    // An empty id and the text "(null)" get the same refusal as a number that no bid has.
    for (const char* id : {"", "9999", "(null)"}) {
        const Json reply = detail(id);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << id;
        EXPECT_EQ(reply["msg"], "该标的不存在") << id;
    }
}

// The client's bid detail against a running server.
class BidDetailOverTheWire : public testing::StandInTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const mw::testing::ApplicationRoles applicationRoles;
    // The body runs after the base class and applicationRoles are built, and the destructor's body
    // runs before they are taken down, so both resets happen while the server and the roles are
    // still there.
    BidDetailOverTheWire() { kit::Application::shared().reset(); }
    ~BidDetailOverTheWire() override {
        mw::HUDManager::reset();
        kit::Application::shared().reset();
    }
};

TEST_F(BidDetailOverTheWire, TheScreenShowsTheBidAndItsCountdown) {
    auto window = kit::make<kit::Window>();
    auto navigation = kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto detail = kit::make<mw::BorrowingDetailsViewController>();
    detail->borrowID = "2003";
    navigation->pushViewController(detail, false);
    // The table pointer is tested first because the condition may run before the table exists.
    // Four rows in section 0 show that the reply has arrived, and the wait is given up after 10
    // seconds.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return detail->borrowTableV && detail->borrowTableV->numberOfRowsInSection(0) == 4; }, 10.0));

    detail->borrowTableV->layoutIfNeeded();
    auto cell = detail->borrowTableV->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    // The header is the first subview of the cell. at(0) throws if there is none, and the cast
    // gives null for a view of another type, which the next check catches.
    auto header = std::dynamic_pointer_cast<mw::BidDetailHeaderView>(cell->contentView()->subviews().at(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLabel->text(), "车辆抵押短期周转");
    // The reply's "22160.00" is shown with a grouping comma and without the cents, and the
    // progress of 72.3 appears as 72 percent.
    EXPECT_EQ(header->surplusLabel->text(), "￥22,160");
    EXPECT_EQ(header->percentLabel->text(), "72%");
    // 1830 s after the server's start, plus the client's 30 s of grace.
    EXPECT_TRUE(std::regex_match(header->dateLabel->text(), std::regex("0天0小时(31分0|30分5[0-9])秒")))
        << header->dateLabel->text();
    EXPECT_FALSE(detail->investBtn->hidden);
}

}  // namespace
}  // namespace bid_detail_operation_test
}  // namespace standin
