// The Events tab's coupons (182 pages, 181 gives one away), the news articles
// (129) and the game pages, against the shipped demo data.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/html_fix_up.h"
#include "data_files.h"
#include "demo_account.h"
#include "events_and_news.h"
#include "invest/raise_interest_model.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "wire_cipher.h"

namespace standin {
namespace events_and_news_operations_test {
namespace {

using Json = nlohmann::json;

// Checks the coupon list (182), giving a coupon away (181), the news articles (129) and the game
// pages against the demo data. The first fixture runs the handlers in process on one account, so a
// coupon given away shows its new status the next time the list is read. The coupon rows go
// through the client's own model, and the article bodies through its HTML fix-up, so the tests see
// what the client would. The game pages are fetched by path from the running server instead.
constexpr const char* kDemoUser = "10086";

// http_ is only handed to install and never listens; these tests reach the operations through
// registry_ alone.
class EventsAndNewsOperationsTest : public ::testing::Test {
  protected:
    EventsAndNewsOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        EventsAndNews::install(registry_, http_, data_);
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json page(const std::string& number, const std::string& user = kDemoUser) {
        return call({{"OPT", "182"}, {"userId", user}, {"currPage", number}});
    }
    // The coupon's id travels under "rateIncrease" and the recipient under "userName", which takes
    // a phone number as well as a name.
    Json give(const std::string& id, const std::string& recipient, const std::string& user = kDemoUser) {
        return call({{"OPT", "181"}, {"userId", user}, {"rateIncrease", id}, {"userName", recipient}});
    }
    // Every coupon, page after page, as the client reads them.
    std::vector<std::shared_ptr<mw::RaiseInterestModel>> everyCoupon() {
        // Reads on until a page comes back empty, so it relies on 182 answering an empty list past
        // the end. With 21 to 40 coupons that is three requests.
        std::vector<std::shared_ptr<mw::RaiseInterestModel>> coupons;
        for (int number = 1;; ++number) {
            const Json reply = page(std::to_string(number));
            if (reply["rateIncreaseList"].empty()) break;
            // Read as the client reads it.
            const kit::Json rows = kit::Json::parse(reply["rateIncreaseList"].dump());
            for (const kit::Value& row : kit::Value(rows).items())
                coupons.push_back(mw::RaiseInterestModel::fromReply(row));
        }
        return coupons;
    }
    // Reads the whole list again on each call, so it sees a change made by a give just before. -1
    // means that no coupon has this id.
    int statusOf(const std::string& id) {
        for (const auto& coupon : everyCoupon()) {
            if (coupon->interestId == id) return coupon->status;
        }
        return -1;
    }
    // Gives the first match in list order, or an empty id when no coupon has that status.
    std::string firstWithStatus(int status) {
        for (const auto& coupon : everyCoupon()) {
            if (coupon->status == status) return coupon->interestId;
        }
        return {};
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
    httplib::Server http_;
};

TEST_F(EventsAndNewsOperationsTest, CouponsComeTwentyAPageInMixedStatesWithTheirTotalAsText) {
    const Json first = page("1");
    EXPECT_EQ(first["error"], "-1");
    EXPECT_FALSE(first.contains("body"));
    ASSERT_EQ(first["rateIncreaseList"].size(), 20u);
    ASSERT_TRUE(first["total"].is_string());
    const int total = std::stoi(first["total"].get<std::string>());
    EXPECT_GT(total, 20);
    // Holds only while the demo data has 21 to 40 coupons: with 24, say, page two has 4 rows and
    // page three none. With more than 40, page two would still stop at 20 and this would fail.
    EXPECT_EQ(page("2")["rateIncreaseList"].size(), static_cast<std::size_t>(total - 20));
    EXPECT_TRUE(page("3")["rateIncreaseList"].empty());
    // A page number that cannot be read is answered with the first page, not refused.
    EXPECT_EQ(page("x")["rateIncreaseList"], first["rateIncreaseList"]);

    std::set<int> states;
    const auto coupons = everyCoupon();
    EXPECT_EQ(coupons.size(), static_cast<std::size_t>(total));
    for (const auto& coupon : coupons) {
        states.insert(coupon->status);
        EXPECT_FALSE(coupon->interestId.empty());
        EXPECT_FALSE(coupon->endTime.empty());
    }
    // The other tests pick coupons by these statuses, so the demo data must keep at least one of
    // each.
    EXPECT_EQ(states, (std::set<int>{1, 2, 3, 5}));
}

TEST_F(EventsAndNewsOperationsTest, AGiveAwayToAKnownUserMarksTheCouponGiven) {
    struct Case {
        const char* recipient;
        bool accepted;
    };
    // The recipient may be named by user name or by phone. An unknown or empty one is refused, and
    // so is the lender's own login name "demo".
    const Case cases[] = {{"li_na88", true}, {"13900139000", true},  {"nobody", false},
                          {"demo", false},   {"13800138000", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipient);
        // Looked up anew in each pass, because an accepted give moves its coupon from 1 to 3.
        // After the two accepted cases a third coupon at 1 must be left for the refusals.
        const std::string id = firstWithStatus(1);
        ASSERT_FALSE(id.empty());
        const Json reply = give(id, c.recipient);
        EXPECT_EQ(reply["error"], c.accepted ? "-1" : ServiceReply::kRefused);
        EXPECT_EQ(statusOf(id), c.accepted ? 3 : 1);
    }
}

TEST_F(EventsAndNewsOperationsTest, OnlyTheLendersOwnCouponsStillUnusedCanBeGiven) {
    // Coupons at 2 or 3 can no longer be given, and the refusal leaves their status as it was.
    for (const int status : {2, 3}) {
        const std::string id = firstWithStatus(status);
        EXPECT_EQ(give(id, "li_na88")["error"], ServiceReply::kRefused) << status;
        EXPECT_EQ(statusOf(id), status);
    }
    EXPECT_EQ(give("999999", "li_na88")["error"], ServiceReply::kRefused);
    // Status 5 can be given away as well as 1.
    EXPECT_EQ(give(firstWithStatus(5), "li_na88")["error"], "-1");
    // Someone else, or nobody, asks nothing of the lender's coupons.
    for (const char* user : {"", "10087"}) {
        EXPECT_EQ(page("1", user)["error"], ServiceReply::kRefused) << user;
        // The coupon and the recipient are both acceptable, so the user is the only reason left to
        // refuse.
        EXPECT_EQ(give(firstWithStatus(1), "li_na88", user)["error"], ServiceReply::kRefused) << user;
    }
}

TEST_F(EventsAndNewsOperationsTest, EveryArticleTheNewsListsNameAnswers) {
    std::set<std::string> titles;
    bool nullContent = false;
    // The ids run without a gap from 9001 to 9040; the set of titles must reach 40 too, so no two
    // articles may share one.
    for (int id = 9001; id <= 9040; ++id) {
        SCOPED_TRACE(id);
        const Json reply = call({{"OPT", "129"}, {"body", ""}, {"id", std::to_string(id)}});
        ASSERT_EQ(reply["error"], "-1");
        EXPECT_TRUE(reply["title"].is_string());
        EXPECT_TRUE(reply["author"].is_string());
        ASSERT_TRUE(reply["time"]["time"].is_number());
        titles.insert(reply["title"].get<std::string>());
        // A null body is a valid answer that the client has to cope with, so at least one article
        // must keep it; there is no HTML to check in that case.
        if (reply["content"].is_null()) {
            nullContent = true;
            continue;
        }
        // Each body has a picture under the site root behind an empty alt,
        // which the client's fix-up points at the server.
        const std::string html = reply["content"].get<std::string>();
        const std::string shown = mw::fixUpHTML(html, "http://host.test");
        if (html.find(R"(alt="" src="/images/)") != std::string::npos) {
            EXPECT_NE(shown.find(R"(<img src="http://host.test/images/)"), std::string::npos) << html;
        }
    }
    EXPECT_EQ(titles.size(), 40u);
    EXPECT_TRUE(nullContent);
    // 9000 and 9041 lie just outside the range on either side; an empty id and one that is not a
    // number are refused in the same way.
    for (const char* id : {"", "9000", "9041", "abc"}) {
        EXPECT_EQ(call({{"OPT", "129"}, {"body", ""}, {"id", id}})["error"], ServiceReply::kRefused) << id;
    }
}

class EventPagesTest : public testing::StandInTestCase {};

TEST_F(EventPagesTest, TheGamePagesNameTheUserEscapedAndTheEggLinksToTheInvestPage) {
    const testing::Answer wheel = get("/m/cellPhoneZpApp?userId=10086");
    EXPECT_EQ(wheel.status, 200);
    EXPECT_NE(wheel.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(wheel.body.find("10086"), std::string::npos);
    // %3Cb%3E decodes to <b>, which must not reach the page as a tag. The check looks at the whole
    // body, so the page's own markup cannot use a bare <b> either.
    const testing::Answer egg = get("/m/activityEggApp?userId=%3Cb%3E");
    EXPECT_NE(egg.body.find("/m/goAppInvestPage"), std::string::npos);
    EXPECT_EQ(egg.body.find("<b>"), std::string::npos);
    EXPECT_EQ(get("/m/goAppInvestPage").status, 200);
    // The articles' pictures are served.
    EXPECT_EQ(get("/images/banner1.png").status, 200);
}

}  // namespace
}  // namespace events_and_news_operations_test
}  // namespace standin
