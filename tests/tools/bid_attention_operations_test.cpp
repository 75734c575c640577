// Follows (71, 150) and favourites (72, 153) against the shipped demo data,
// as the bid detail (11) then shows them, and the client's follow through a
// running server.

#include "bid_attention_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/app_delegate.h"
#include "bid_detail_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "invest/borrowing_details_view_controller.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace bid_attention_operations_test {
namespace {

using Json = nlohmann::json;

// The follow and favourite operations are checked through the bid detail: a test changes something
// with one code and then reads attentionId or attentionBidId from operation 11 for the same
// account. Both sides share account_ and operations_, and each test starts with new ones, so no
// follow is left over from another test.
class BidAttentionOperationsTest : public ::testing::Test {
  protected:
    BidAttentionOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        // The detail has to be registered before the install below, which throws std::logic_error
        // when operation 11 is not there.
        operations_.add(BidDetailOperation::kCode, BidDetailOperation(data_.operations().at("11")));
        BidAttentionOperations::install(operations_);
    }

    // Adds the code and the empty "body" to every request, so the tests give just the keys that
    // matter to the operation. The code must be registered, as the result of find is dereferenced
    // at once.
    Json call(const std::string& code, std::map<std::string, std::string> values) {
        values["OPT"] = code;
        values["body"] = "";
        return (*operations_.find(code))(ServiceQuery::of(std::move(values)), account_);
    }
    Json detail(const std::string& bid, const std::string& user) {
        return call("11", {{"borrowId", bid}, {"userId", user}});
    }
    // A follow names the borrower by the sign "borrower-" plus the bid's id, for example
    // "borrower-2003", and not by the bid itself.
    Json follow(const std::string& bid, const std::string& user) {
        return call("71", {{"bidUserIdSign", "borrower-" + bid}, {"id", user}});
    }
    // A favourite names the bid by its sign, "bid-" plus the id, while the removal with 153 takes
    // the plain id.
    Json keep(const std::string& bid, const std::string& user) {
        return call("72", {{"bidIdSign", "bid-" + bid}, {"id", user}});
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(BidAttentionOperationsTest, AFollowShowsOnTheDetailUntilRemoved) {
    // Not followed is told by an empty string under a key that is present, not by a missing key.
    EXPECT_EQ(detail("2003", "10086")["attentionId"], "");
    const Json followed = follow("2003", "10086");
    ASSERT_EQ(followed["error"], "-1");
    EXPECT_EQ(followed["msg"], "关注成功");
    // The conversion to std::string throws if the reply holds anything but a string, so the id
    // must be sent as text.
    const std::string id = followed["attentionId"];
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(detail("2003", "10086")["attentionId"], id);
    // Another bid's borrower, another user, nobody: not followed.
    EXPECT_EQ(detail("2001", "10086")["attentionId"], "");
    EXPECT_EQ(detail("2003", "20001")["attentionId"], "");
    EXPECT_EQ(detail("2003", "")["attentionId"], "");

    // The removal of a follow carries nothing but the record's id, with no user or borrower, so
    // that id alone must identify the follow.
    const Json removed = call("150", {{"attentionId", id}});
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(removed["msg"], "取消关注成功");
    EXPECT_EQ(detail("2003", "10086")["attentionId"], "");
    // Followed again: a new record.
    EXPECT_NE(follow("2003", "10086")["attentionId"], id);
}

TEST_F(BidAttentionOperationsTest, AFavouriteShowsOnTheDetailUntilRemoved) {
    const Json kept = keep("2001", "10086");
    ASSERT_EQ(kept["error"], "-1");
    EXPECT_EQ(kept["msg"], "收藏成功");
    const std::string id = kept["attentionBidId"];
    EXPECT_FALSE(id.empty());
    // The detail shows the same record id that the favourite request returned, for this bid and
    // this user only; the two checks that follow change one of them each.
    EXPECT_EQ(detail("2001", "10086")["attentionBidId"], id);
    EXPECT_EQ(detail("2003", "10086")["attentionBidId"], "");
    EXPECT_EQ(detail("2001", "20001")["attentionBidId"], "");

    // Removed by the bid's plain id, as the detail gives it in "borrowid".
    const Json removed = call("153", {{"bidId", detail("2001", "10086")["borrowid"]}, {"userId", "10086"}});
    // Unlike a follow, a favourite is removed by bid and user together, and the record id is not
    // sent at all.
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(removed["msg"], "取消收藏成功");
    EXPECT_EQ(detail("2001", "10086")["attentionBidId"], "");
}

TEST_F(BidAttentionOperationsTest, RefusalsChangeNothing) {
    // One follow and one favourite have to exist before the table runs. Without them the rows that
    // repeat a follow or a favourite would succeed instead of being refused.
    ASSERT_EQ(follow("2003", "10086")["error"], "-1");
    ASSERT_EQ(keep("2003", "10086")["error"], "-1");
    const Json before = detail("2003", "10086");
    struct Case {
        const char* code;
        std::map<std::string, std::string> values;
        const char* message;
    };
    // Signs and plain ids are not interchangeable: 72 refuses "2003" as an unknown bid, and 153
    // refuses "bid-2003" as not kept. An empty user is told to log in by 71 and 72, but 153 just
    // finds no favourite for it.
    const Case cases[] = {
        {"71", {{"bidUserIdSign", "borrower-2003"}, {"id", ""}}, "请先登录"},
        {"71", {{"bidUserIdSign", "borrower-9999"}, {"id", "10086"}}, "借款人不存在"},
        {"71", {{"bidUserIdSign", "(null)"}, {"id", "10086"}}, "借款人不存在"},
        {"71", {{"bidUserIdSign", "borrower-2003"}, {"id", "10086"}}, "您已关注过该借款人"},
        {"150", {{"attentionId", "999999"}}, "关注记录不存在"},
        {"150", {{"attentionId", ""}}, "关注记录不存在"},
        {"72", {{"bidIdSign", "bid-2003"}, {"id", ""}}, "请先登录"},
        {"72", {{"bidIdSign", "2003"}, {"id", "10086"}}, "该标的不存在"},
        {"72", {{"bidIdSign", "bid-2003"}, {"id", "10086"}}, "您已收藏过该标"},
        {"153", {{"bidId", "2003"}, {"userId", "20001"}}, "您未收藏该标"},
        {"153", {{"bidId", "bid-2003"}, {"userId", "10086"}}, "您未收藏该标"},
        {"153", {{"bidId", "2003"}, {"userId", ""}}, "您未收藏该标"},
    };
    for (const auto& c : cases) {
        // Names the code and the expected message in a failure, since all the rows pass through
        // the same two checks.
        SCOPED_TRACE(std::string(c.code) + " " + c.message);
        const Json reply = call(c.code, c.values);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(reply["msg"], c.message);
    }
    EXPECT_EQ(detail("2003", "10086"), before);
}

TEST_F(BidAttentionOperationsTest, NeedsTheDetailRegisteredFirst) {
    OperationRegistry empty;
    // The registry here is empty, so the install finds no detail operation to work with and must
    // throw instead of going on without it.
    EXPECT_THROW(BidAttentionOperations::install(empty), std::logic_error);
    // An unknown bid's detail is still refused as before.
    EXPECT_EQ(detail("9999", "10086")["error"], ServiceReply::kRefused);
}

// The client's follow and favourite against a running server.
class BidAttentionOverTheWire : public testing::StandInTestCase {
  protected:
    // The application object is shared by the whole process, so it is reset before the test as
    // well as after it; otherwise a delegate left by an earlier test would still be in place.
    BidAttentionOverTheWire() { kit::Application::shared().reset(); }
    ~BidAttentionOverTheWire() override {
        mw::HUDManager::reset();
        kit::Application::shared().reset();
    }

    // Pushes a new detail for bid 2003 and runs the main loop until its table has four rows in
    // section 0, which is the sign that the reply has been shown. The wait ends after 10 seconds.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value,
    // so the detail is returned even after a timeout.
    std::shared_ptr<mw::BorrowingDetailsViewController> open() {
        auto detail = kit::make<mw::BorrowingDetailsViewController>();
        detail->borrowID = "2003";
        navigation->pushViewController(detail, false);
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return detail->borrowTableV && detail->borrowTableV->numberOfRowsInSection(0) == 4; },
            10.0));
        return detail;
    }
    // Runs the main loop while it waits, so that work queued there can go on; the condition is
    // given up after 10 seconds and false is returned.
    static bool until(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10.0); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
};

TEST_F(BidAttentionOverTheWire, FollowAndFavouriteSurviveAReload) {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto app = kit::make<mw::AppDelegate>();
    // The delegate gets a user before the first detail is opened; without one there would be
    // nobody for the follow and the favourite to belong to.
    app->userInfo = kit::make<mw::UserInfo>();
    app->userInfo->userId = "10086";
    app->userInfo->userName = "demo";
    kit::Application::shared().setDelegate(app);

    auto detail = open();
    EXPECT_EQ(detail->attentionNum, 0);
    EXPECT_EQ(detail->collectNum, 0);
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    detail->attentionBtnClick(*button);
    // The button is a toggle that goes by the present state, so each click is followed by a wait
    // for its result before the next one is made.
    ASSERT_TRUE(until([&] { return detail->attentionNum == 1; }));
    detail->collectBtnClick(*button);
    ASSERT_TRUE(until([&] { return detail->collectNum == 1; }));

    // A new detail of the same bid loads both as set.
    navigation->popViewController(false);
    // The popped detail is still held by the local pointer, which lets the ids it received be
    // compared with the ones the new screen loads from the server.
    auto again = open();
    EXPECT_EQ(again->attentionNum, 1);
    EXPECT_EQ(again->attentionId, detail->attentionId);
    EXPECT_EQ(again->collectNum, 1);
    EXPECT_EQ(again->collectId, detail->collectId);

    // Both removed; the next detail loads neither.
    again->attentionBtnClick(*button);
    // The same handler that set the follow now removes it, because this screen loaded with
    // attentionNum at 1. The removal relies on the id loaded from the server, not on one
    // remembered from the click.
    ASSERT_TRUE(until([&] { return again->attentionNum == 0; }));
    again->collectBtnClick(*button);
    ASSERT_TRUE(until([&] { return again->collectNum == 0; }));
    navigation->popViewController(false);
    auto last = open();
    EXPECT_EQ(last->attentionNum, 0);
    EXPECT_EQ(last->collectNum, 0);
}

}  // namespace
}  // namespace bid_attention_operations_test
}  // namespace standin
