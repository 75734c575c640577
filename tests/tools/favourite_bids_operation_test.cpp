// The favourite-bids list (66) over the favourites 72 keeps and 153 removes,
// against the shipped demo data, and the client's list against a running
// server.

#include "favourite_bids_operation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/my_collection_borrows_view_controller.h"
#include "app/app_delegate.h"
#include "bid_attention_operations.h"
#include "bid_detail_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace favourite_bids_operation_test {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so a favourite kept or removed in one test is not
// seen by the next. Requests go straight to the registered handlers, with no server in between.
class FavouriteBidsOperationTest : public ::testing::Test {
  protected:
    FavouriteBidsOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        // The bid detail is built from the data entry for code 11. The tests ask it as a second
        // witness, because its attentionBidId has to agree with what the favourites list shows.
        operations_.add(BidDetailOperation::kCode, BidDetailOperation(data_.operations().at("11")));
        // The inner install is an argument, so it runs before the outer one and hands its result
        // over. That result is how the list learns of bids kept by 72 and removed by 153.
        FavouriteBidsOperation::install(operations_, data_, account_,
                                        BidAttentionOperations::install(operations_));
    }

    // Runs one request through the handler registered for the code. The result of find is
    // dereferenced unchecked, so the code must have been registered in the constructor. OPT and
    // body are overwritten here, so a test cannot pass its own values for them.
    Json call(const std::string& code, std::map<std::string, std::string> values) {
        values["OPT"] = code;
        values["body"] = "";
        return (*operations_.find(code))(ServiceQuery::of(std::move(values)), account_);
    }
    Json list(const std::string& user) { return call("66", {{"id", user}}); }
    // Collects the bid ids in the order of the reply, so comparing vectors checks the order too.
    // The reply is held in a local because a loop directly over list(user)["list"] would walk a
    // temporary already destroyed.
    std::vector<long long> listed(const std::string& user) {
        std::vector<long long> ids;
        const Json reply = list(user);
        for (const auto& row : reply["list"]) ids.push_back(row["bid_id"]);
        return ids;
    }
    // 153 names the user "userId" and the bid by its plain number, while 66 and 72 carry the user
    // under "id".
    Json remove(const std::string& bid, const std::string& user) {
        return call("153", {{"bidId", bid}, {"userId", user}});
    }

    // Declared before account_ because members are initialised in this order and account_ is built
    // from data_.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(FavouriteBidsOperationTest, TheDemoLenderStartsWithItsFavouritesAsTheCatalogueHasThem) {
    const Json reply = list("10086");
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess);
    EXPECT_EQ(listed("10086"), (std::vector<long long>{2002, 2016, 2009, 2005}));
    for (const auto& row : reply["list"]) {
        for (const char* key :
             {"id", "title", "small_image_filename", "status", "creditLevelApp", "amount", "apr", "period",
              "period_unit", "product_item_count", "user_item_count_true", "bid_id"})
            EXPECT_TRUE(row.contains(key)) << key << " in " << row.dump();
        EXPECT_EQ(row["id"], row["bid_id"]);
    }
    // Row 1 is bid 2016, by the order checked above. It carries the unusual values: an amount with
    // cents, a period unit of -1 and no credit level.
    const Json& large = reply["list"][1];
    EXPECT_EQ(large["title"], "商铺抵押经营借款");
    EXPECT_EQ(large["amount"], 12500000.55);
    EXPECT_EQ(large["apr"], 10.5);
    EXPECT_EQ(large["period_unit"], -1);
    EXPECT_TRUE(large["creditLevelApp"].is_null());
    // The server passes the fraction on as it stands; the client test further down shows what
    // becomes of it on the screen.
    EXPECT_EQ(reply["list"][2]["period"], 12.9);
    EXPECT_EQ(reply["list"][0]["creditLevelApp"]["imageFilename"], "/images/credit_level.png");
    // The bid detail knows them as kept.
    EXPECT_NE(call("11", {{"borrowId", "2016"}, {"userId", "10086"}})["attentionBidId"], "");
}

TEST_F(FavouriteBidsOperationTest, ARemovalLeavesTheBidOutOfTheNextList) {
    const Json removed = remove("2016", "10086");
    EXPECT_EQ(removed["error"], ServiceReply::kSuccess);
    EXPECT_EQ(removed["msg"], "取消收藏成功");
    EXPECT_EQ(listed("10086"), (std::vector<long long>{2002, 2009, 2005}));
    // The detail marks a bid that is not kept with an empty string. A missing key would read as
    // null here and fail the comparison.
    EXPECT_EQ(call("11", {{"borrowId", "2016"}, {"userId", "10086"}})["attentionBidId"], "");
    // Once gone, a second removal is refused and the list stays.
    EXPECT_EQ(remove("2016", "10086")["error"], ServiceReply::kRefused);
    EXPECT_EQ(listed("10086"), (std::vector<long long>{2002, 2009, 2005}));
}

TEST_F(FavouriteBidsOperationTest, ABidKeptInTheRunIsListedLastWithTheCommonLook) {
    // 72 takes the bid by its sign, "bid-2001", yet the list gives back the number 2001.
    ASSERT_EQ(call("72", {{"bidIdSign", "bid-2001"}, {"id", "10086"}})["error"], ServiceReply::kSuccess);
    const Json reply = list("10086");
    // Four shipped favourites and one new make five. This has to stop the test when it fails,
    // since index 4 of a shorter constant array is undefined behaviour.
    ASSERT_EQ(reply["list"].size(), 5u);
    const Json& kept = reply["list"][4];
    EXPECT_EQ(kept["bid_id"], 2001);
    EXPECT_EQ(kept["small_image_filename"], "/images/bid1.png");
    EXPECT_EQ(kept["product_item_count"], 6);
    EXPECT_EQ(kept["period"], 6);

    // Another user's favourites are its own.
    EXPECT_EQ(listed("20001"), std::vector<long long>{});
    ASSERT_EQ(call("72", {{"bidIdSign", "bid-2003"}, {"id", "20001"}})["error"], ServiceReply::kSuccess);
    EXPECT_EQ(listed("20001"), std::vector<long long>{2003});
    // Still five: bid 2003, kept by user 20001, has not slipped into this user's list.
    EXPECT_EQ(listed("10086").size(), 5u);
}

TEST_F(FavouriteBidsOperationTest, ABareRequestIsRefusedAndTheFavouritesNeedTheirOperations) {
    // With no "id" at all the request is refused with a message, unlike user 20001 above, who is
    // known by id and gets an empty list.
    const Json bare = call("66", {});
    EXPECT_EQ(bare["error"], ServiceReply::kRefused);
    EXPECT_EQ(bare["msg"], "请先登录");
    // A separate registry with nothing in it, so the fixture's own stays as it was. Installing the
    // list there throws instead of leaving a handler without the operations it relies on.
    OperationRegistry empty;
    EXPECT_THROW(FavouriteBidsOperation::install(empty, data_, account_, {}), std::logic_error);
}

// The client's favourite bids against a running server.
class FavouriteBidsOverTheWire : public testing::StandInTestCase {
  protected:
    // The shared application outlives a single test, so it is reset before and after. Otherwise a
    // delegate and user set elsewhere could still be in place here.
    FavouriteBidsOverTheWire() { kit::Application::shared().reset(); }
    ~FavouriteBidsOverTheWire() override {
        // The removal puts up a message on the shared banner, which would otherwise stay for
        // whichever test runs next in the process.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Pushes a new screen and runs the main loop until it holds the expected number of rows.
    // EXPECT is used because ASSERT cannot return from a function with a result, so after a
    // timeout the screen is still handed back.
    std::shared_ptr<mw::MyCollectionBorrowsViewController> open(std::size_t rows) {
        auto screen = kit::make<mw::MyCollectionBorrowsViewController>();
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(until([&] { return screen->dataArrays.size() == rows; }));
        return screen;
    }
    // Replies arrive through the main run loop, so waiting must keep that loop running; a plain
    // sleep would hold up the very work awaited.
    static bool until(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10.0); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(FavouriteBidsOverTheWire, ASwipedFavouriteIsGoneFromTheNextList) {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The signed-in user is put in place before the screen is pushed, so that its first request
    // can be made for 10086.
    auto app = kit::make<mw::AppDelegate>();
    app->userInfo = kit::make<mw::UserInfo>();
    app->userInfo->userId = "10086";
    kit::Application::shared().setDelegate(app);

    auto screen = open(4);
    // Row 1 is the bid whose creditLevelApp is null in the reply; the client holds that as an
    // empty string.
    EXPECT_EQ(screen->dataArrays[1].creditLevel, "");
    // The server sends 12.9 for this bid. The client cuts the fraction off and does not round,
    // which would give 13.
    EXPECT_EQ(screen->dataArrays[2].period, 12);
    EXPECT_DOUBLE_EQ(screen->dataArrays[1].amount, 12500000.55);
    // The table has one section for each bid, so row 0 of section 1 is the second favourite, 2016.
    ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, 1));
    ASSERT_TRUE(driver.confirmDelete(screen->tableView));
    // The row goes only once the loop has run, so the banner and the section count are read after
    // this wait.
    ASSERT_TRUE(until([&] { return screen->dataArrays.size() == 3; }));
    EXPECT_EQ(driver.banner().text, "取消收藏成功");
    EXPECT_EQ(screen->tableView->numberOfSections(), 3);

    // A second screen starts with no rows of its own and must ask the server again. Three rows
    // there show that the removal reached the server and was not just a change to the first
    // screen's array.
    navigation->popViewController(false);
    auto again = open(3);
    std::vector<std::int64_t> ids;
    for (const auto& bid : again->dataArrays) ids.push_back(bid.bidId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2002, 2009, 2005}));
}

}  // namespace
}  // namespace favourite_bids_operation_test
}  // namespace standin
