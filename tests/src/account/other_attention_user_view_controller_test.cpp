/*
 * Exercises the screen listing the users that a member follows, from the request it sends to the
 * rows, banners and navigation that follow. Each test pushes the screen onto a navigation stack,
 * hands it a server reply or a transport failure, and reads the result from the table and the
 * banner. A request must be outstanding before it can be answered, so opening or pulling to
 * refresh comes before each reply. The application, image loader and banner are shared between
 * tests, so the fixture resets them.
 */
#include "account/other_attention_user_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/attention_user_cell.h"
#include "account/membership_details_view_controller.h"
#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace other_attention_user_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

// Values derive from the index so a test can tell rows apart: index 1 gives attention_user_id 501,
// id 3001 and the name 用户1. Passing nullptr as the photo sends a JSON null, not a missing key.
Json followed(int index, const Json& photo = "/images/avatar.png") {
    return {{"attention_user_id", 500 + index},
            {"attention_user_photo", photo},
            {"attention_user_name", "用户" + std::to_string(index)},
            {"sign", "du-sign-" + std::to_string(index)},
            {"signAttentionUserId", "s" + std::to_string(index)},
            {"user_id", 10086},
            {"id", 3000 + index}};
}

// Here the code "-1" marks an accepted reply and travels as a string; a test below sends it as a
// number too.
Json reply(const std::vector<Json>& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// Pushed from a member's page; the server at http://server.test.
class MemberFollowListTest : public testing::NetTestCase {
  protected:
    // The reset comes before the delegate and window are attached, so both belong to the fresh
    // application state. The user must be set before the screen opens, because the request carries
    // that userId.
    MemberFollowListTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Runs while the screen and navigation still exist, since members are destroyed only after
    // this body. Requests left unanswered by a test are dropped here first.
    ~MemberFollowListTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // Leaves the first request unanswered, so a test can inspect it before replying.
    void open() {
        screen = kit::make<OtherAttentionUserViewController>();
        navigation->pushViewController(screen, false);
        drain();
    }
    // Answers the latest request. The status is 200 even for a refusal, which is expressed by the
    // error code in the body.
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(const std::vector<Json>& list) {
        open();
        answer(reply(list));
    }
    // Needs at least one sent request. The _t and _s parameters are left out so the rest can be
    // compared exactly.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    int sections() const { return screen->tableView->numberOfSections(); }
    // Each follow has its own section with a single row, so the section number is the index in the
    // list. Layout is forced first so the cell reflects the latest data; the result is null if the
    // cell is of another type.
    std::shared_ptr<AttentionUserCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AttentionUserCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    }
    Names shownNames() {
        Names names;
        for (int s = 0; s < sections(); ++s) names.push_back(row(s)->NameLabel->text());
        return names;
    }
    // An empty result means either no visible banner or one without text.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const { return kit::RefreshHeader::of(*screen->tableView)->isRefreshing(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> member = kit::make<kit::ViewController>();
    // Must stay declared after member, because initializers run in declaration order and this one
    // uses it.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(member);
    // Null until open() is called.
    std::shared_ptr<OtherAttentionUserViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(MemberFollowListTest, ListsTheFollowsWithThePhotoPathAsItIs) {
    open();
    EXPECT_EQ(screen->title(), "关注用户");
    EXPECT_EQ(lastSent(), (Params{{"OPT", "67"}, {"body", ""}, {"id", "10086"}}));
    // Three kinds of photo value: a relative path, a full address and a null.
    answer(reply({followed(0), followed(1, "http://cdn.test/b.png"), followed(2, nullptr)}));
    ASSERT_EQ(sections(), 3);
    EXPECT_EQ(shownNames(), (Names{"用户0", "用户1", "用户2"}));
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, {0, 0}), 65);
    EXPECT_EQ(screen->heightForHeaderInSection(*screen->tableView, 0), 2);
    EXPECT_EQ(screen->heightForFooterInSection(*screen->tableView, 0), 2);
    const Names photos{"/images/avatar.png", "http://cdn.test/b.png", ""};
    for (int s = 0; s < 3; ++s) {
        const auto record = kit::ImageLoader::record(*row(s)->headImgView);
        // A missing image record and a record with an empty url both compare equal to "", which
        // covers the null photo of the third row.
        EXPECT_EQ(record ? record->url : "", photos[static_cast<std::size_t>(s)]) << s;
        EXPECT_EQ(row(s)->followedLabel->text(), "- 已关注");
        EXPECT_EQ(row(s)->mailBtn->tag, s);
    }
    // The record keeps every key but the follow's own id.
    const OtherAttentionUser& kept = screen->dataArrays[1];
    EXPECT_EQ(kept.attentionUserId, 501);
    EXPECT_EQ(kept.sign, "du-sign-1");
    EXPECT_EQ(kept.signAttentionUserId, "s1");
    EXPECT_EQ(kept.userId, 10086);
}

TEST_F(MemberFollowListTest, NoSwipeToStop) {
    openWith({followed(0)});
    EXPECT_FALSE(driver.swipeRow(screen->tableView, 0, 0));
    // The one request is the load made on opening.
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(MemberFollowListTest, MailOnlyAnnounces) {
    openWith({followed(0), followed(1)});
    ASSERT_TRUE(driver.tap(row(1)->mailBtn));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "发站内信给用户1");
    // Gives a push or a late request time to happen before checking that neither did.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(MemberFollowListTest, EveryRowOpensTheMemberPage) {
    openWith({followed(0), followed(1)});
    for (int s : {1, 0}) {
        // The row is 0 and the section varies, as each follow is a section of its own.
        ASSERT_TRUE(driver.tapRow(screen->tableView, 0, s));
        advance(1);
        EXPECT_NE(std::dynamic_pointer_cast<MembershipDetailsViewController>(navigation->topViewController()),
                  nullptr);
        EXPECT_TRUE(navigation->lastOperationAnimated());
        EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());
        // Brings the list back on top so the next pass can tap it.
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(MemberFollowListTest, ARefusedReplyLeavesTheRowsAndOthersReplaceThem) {
    openWith({followed(0), followed(1)});
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answer({{"error", "-2"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_FALSE(refreshing());
    // What the table shows is what the list holds.
    EXPECT_EQ(screen->dataArrays.size(), 2u);
    EXPECT_EQ(shownNames(), (Names{"用户0", "用户1"}));
    kit::Banner::shared()->dismiss();

    // Accepted replies with no usable entry: no list, a null list, and a list whose elements are
    // not objects. The last also carries the code as a number.
    const std::vector<Json> empties{
        {{"error", "-1"}},
        {{"error", "-1"}, {"list", nullptr}},
        {{"error", -1}, {"list", Json::array({1, nullptr, "x"})}},
    };
    for (const Json& body : empties) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        // Each case starts from one visible row; otherwise the second and third would find the
        // table already empty and prove nothing.
        answer(reply({followed(4)}));
        ASSERT_EQ(shownNames(), Names{"用户4"});
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answer(body);
        EXPECT_EQ(sections(), 0) << body.dump();
        EXPECT_TRUE(screen->dataArrays.empty());
    }
    // Broken members read as empty.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // A wrongly typed field does not discard the entry: the text id becomes 0 and the null name an
    // empty string, and the row still appears.
    answer(
        reply({{{"attention_user_id", "x"}, {"attention_user_name", nullptr}, {"attention_user_photo", 7}}}));
    ASSERT_EQ(sections(), 1);
    EXPECT_EQ(screen->dataArrays[0].attentionUserId, 0);
    EXPECT_EQ(shownNames(), Names{""});
}

TEST_F(MemberFollowListTest, TransportFailuresAndNoNetworkKeepTheRows) {
    openWith({followed(0)});
    // Both failures end the refresh without a banner and keep the row.
    for (const kit::Error& error : {kit::Error::timedOut(), kit::Error::cancelled()}) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        transport->fail(transport->count() - 1, error);
        drain();
        EXPECT_EQ(bannerText(), "");
        EXPECT_EQ(sections(), 1);
        EXPECT_FALSE(refreshing());
    }
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // Unlike the failures above, a missing network is announced, and the refresh ends without any
    // reply being supplied.
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
}

TEST_F(MemberFollowListTest, WithoutAUserThePromptAndNothingSent) {
    // Cleared before opening, so the screen finds no user when it would load: it shows the login
    // prompt and sends nothing.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

TEST_F(MemberFollowListTest, BackPopsAndCancelsTheRequest) {
    openWith({followed(0)});
    // Leaves a request pending, so the screen is popped in the middle of a load; no banner may
    // appear afterwards.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(1);
    EXPECT_EQ(navigation->topViewController(), member);
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace other_attention_user_view_controller_test
}  // namespace mw
