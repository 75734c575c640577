// Operation 11 asked without "userId", as the older bid detail asks it: the
// end as a date text and the older screen's keys, which that screen shows
// against a running server.

#include "second_bid_detail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "bid_detail_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "invest/collection_financial_details_view_controller.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"

namespace standin {
namespace second_bid_detail_test {
namespace {

using Json = nlohmann::json;

// 2024-07-01 15:00:00 in GMT+0800.
const std::chrono::system_clock::time_point kStart{std::chrono::seconds(1719817200)};

class SecondBidDetailTest : public ::testing::Test {
  protected:
    // The operation's clock returns kStart on each call, so the end can be compared to the second:
    // 1719817200 + 259200 = 1720076400, which is 2024-07-04 15:00:00 in GMT+0800.
    SecondBidDetailTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)),
          operation_(data_.operations().at("11"), [] { return kStart; }) {}

    // Takes the query by value so the two fixed keys can be added without touching the caller's
    // map. It adds no userId of its own, because the absence of that key is what selects the older
    // shape.
    Json detail(std::map<std::string, std::string> query) {
        query["OPT"] = "11";
        query["body"] = "";
        return operation_(ServiceQuery::of(std::move(query)), account_);
    }

    DataFiles data_;
    DemoAccount account_;
    BidDetailOperation operation_;
};

TEST_F(SecondBidDetailTest, WithoutAUserKeyTheOlderShapeAnswers) {
    const Json reply = detail({{"borrowId", "2004"}});
    ASSERT_EQ(reply["error"], "-1");
    // The data's default end: 259200 s after the start.
    EXPECT_EQ(reply["remainTime"], "2024-07-04 15:00:00");
    // Only the presence of these keys is checked; a key whose value is null passes too.
    for (const char* key : {"borrowTitle",
                            "purpose",
                            "borrowtype",
                            "borrowStatus",
                            "schedules",
                            "paymentMode",
                            "bidIdSign",
                            "borrowAmount",
                            "annualRate",
                            "deadline",
                            "paymentTime",
                            "associates",
                            "vipStatus",
                            "borrowDetails",
                            "CBOAuditDetails",
                            "bidUserIdSign",
                            "borrowid",
                            "borrowerheadImg",
                            "borrowername",
                            "creditRating",
                            "borrowSuccessNum",
                            "borrowFailureNum",
                            "repaymentNormalNum",
                            "repaymentOverdueNum",
                            "registrationTime",
                            "SuccessBorrowNum",
                            "NormalRepaymentNum",
                            "OverdueRepamentNum",
                            "reimbursementAmount",
                            "BorrowingAmount",
                            "FinancialBidNum",
                            "paymentAmount",
                            "bonus"}) {
        EXPECT_TRUE(reply.contains(key)) << key;
    }
    EXPECT_EQ(reply["borrowid"], "2004");
    EXPECT_EQ(reply["bidUserIdSign"], "borrower-2004");
    // regex_match must cover the whole text, so the day may vary but the time has to be midnight,
    // with the trailing ".0".
    EXPECT_TRUE(std::regex_match(reply["paymentTime"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\d 00:00:00\.0)")));

    // The materials: one without a picture, one kept from view.
    const Json& list = reply["list"];
    ASSERT_TRUE(list.is_array());
    ASSERT_GE(list.size(), 3u);
    int withoutPicture = 0;
    int hidden = 0;
    for (const Json& subject : list) {
        EXPECT_TRUE(subject.contains("AuditSubjectName"));
        EXPECT_TRUE(subject.contains("auditStatus"));
        withoutPicture += subject["imgpath"].is_null() ? 1 : 0;
        // Compares with the number 0; a text "0" would not be equal and would leave the count
        // short.
        hidden += subject["isVisible"] == 0 ? 1 : 0;
    }
    EXPECT_EQ(withoutPicture, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(SecondBidDetailTest, WithAUserKeyTheNewerShapeStays) {
    // The empty user is the telling case: it still gets the newer shape, so the presence of the
    // key decides and not its value.
    for (const char* user : {"", "1024"}) {
        const Json reply = detail({{"borrowId", "2004"}, {"userId", user}});
        ASSERT_EQ(reply["error"], "-1") << user;
        EXPECT_TRUE(reply["remainTime"].is_object()) << user;
        EXPECT_FALSE(reply.contains("list")) << user;
        EXPECT_FALSE(reply.contains("bonus")) << user;
    }
    // An unknown bid is refused in either shape.
    EXPECT_EQ(detail({{"borrowId", "9999"}})["msg"], "该标的不存在");
}

TEST_F(SecondBidDetailTest, AFullBidIsNoLongerBorrowing) {
    // 2002 is fully subscribed.
    EXPECT_EQ(detail({{"borrowId", "2002"}})["borrowStatus"], 3);
    // The bid that is not full is the contrast: it shows that 3 comes from the state of the bid
    // and is not a fixed value.
    EXPECT_EQ(detail({{"borrowId", "2004"}})["borrowStatus"], 2);
}

class SecondBidDetailOverTheWire : public testing::StandInTestCase {
  protected:
    // The application object is shared across tests, so it is cleared before and after to keep
    // windows and state from carrying over.
    SecondBidDetailOverTheWire() { kit::Application::shared().reset(); }
    ~SecondBidDetailOverTheWire() override { kit::Application::shared().reset(); }
};

TEST_F(SecondBidDetailOverTheWire, TheScreenShowsTheBidAndItsTimeLeft) {
    auto window = kit::make<kit::Window>();
    auto navigation = kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto detail = kit::make<mw::CollectionFinancialDetailsViewController>();
    // Set before the push, so the id is already there when the screen loads and asks for the bid.
    detail->borrowID = "2004";
    navigation->pushViewController(detail, false);
    // The title is empty until the reply has been shown, so it marks the moment from which the
    // other fields can be read.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !detail->titleLabel->text().empty(); }, 10.0));

    EXPECT_EQ(detail->borrowId, "2004");
    EXPECT_EQ(detail->organizationtextLabel->text(), "合作机构:");
    // The sizes must match although one material in the data has no picture: a null path must
    // still take its place in the second array.
    EXPECT_EQ(detail->AuditdataArr.size(), detail->imgpathArr.size());
    EXPECT_FALSE(detail->AuditdataArr.empty());
    EXPECT_EQ(detail->awardString, "50");
    // Three days after the server's start, less the moments the test took.
    EXPECT_TRUE(std::regex_match(detail->dateLabel2->text(), std::regex("(3天0时0分|2天23时59分)")))
        << detail->dateLabel2->text();
}

}  // namespace
}  // namespace second_bid_detail_test
}  // namespace standin
