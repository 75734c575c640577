/*
 * Runs the followed-users screen against a scripted transport and simulated gestures, then checks
 * its rows, the requests it sent and the banner it shows. open() presents the screen and leaves
 * its list request, code 67, waiting; a test then answers by index or by code, and drain() is
 * called before the outcome is read. A confirmed swipe sends a stop request, code 150, and the
 * reply to it decides whether the section goes. The shared application and image loader are reset
 * before and after each test, since they outlive the fixture.
 */
#include "account/attention_user_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/attention_user_cell.h"
#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "messages/send_message_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace attention_user_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Ids = std::vector<std::int64_t>;

// A follow of user 500 + index, its record 3000 + index.
Json followed(int index, const Json& photo = "/images/avatar.png") {
    // The two number ranges are kept apart so that a mix-up shows: followed(1) is user 501 in
    // record 3001. A stop must send 3001, while a letter must go to 501. The photo is taken as
    // Json so a test can pass a path or a full address.
    return {{"attention_user_id", 500 + index},
            {"attention_user_photo", photo},
            {"attention_user_name", "用户" + std::to_string(index)},
            {"sign", "du-sign-" + std::to_string(index)},
            {"signAttentionUserId", "s" + std::to_string(index)},
            {"user_id", 10086},
            {"id", 3000 + index}};
}

// The text "-1" in "error" is what the screen takes as success; the refusals in these tests carry
// "-2" with a message to show.
Json reply(const std::vector<Json>& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// The message matters as well as the code: the screen shows this text in its success banner.
const Json kStopped = {{"error", "-1"}, {"msg", "取消关注成功"}};

// Presented in its own navigation container, as the screen is built to be.
// The server at http://server.test.
class FollowedUsersTest : public testing::NetTestCase {
  protected:
    // The members below are already built when this body runs, so app, window and opener can be
    // used here. The user is in place before any screen opens; a test of the logged-out state
    // clears app->userInfo itself.
    FollowedUsersTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    // Requests a test left unanswered are dropped first, before the shared objects they might
    // still report to are reset.
    ~FollowedUsersTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // Builds a new screen and container on every call, so one test can open several in turn,
    // provided close() has dismissed the one before. The list request is still unanswered on
    // return.
    void open() {
        screen = kit::make<AttentionUserViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void openWith(const std::vector<Json>& list) {
        open();
        answerLast("67", reply(list));
    }
    void close() {
        opener->dismissViewController(false);
        drain();
    }
    // Searches from the newest request back. The test i-- > 0 compares before it decrements, so
    // index 0 is still visited and an empty transport ends the loop at once. A miss records a
    // failure and returns 0, which lets the test run on.
    std::size_t lastOf(const std::string& code) const {
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->request(i).parameter("OPT") == code) return i;
        }
        ADD_FAILURE() << "no request " << code;
        return 0;
    }
    // The comparison adds 1 for a match and 0 otherwise.
    std::size_t sentOf(const std::string& code) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            n += transport->request(i).parameter("OPT") == code;
        return n;
    }
    // Takes an index so that two waiting requests can be answered in either order. The body goes
    // out as text/plain, so the screen has to read JSON whatever the content type says.
    void answerAt(std::size_t index, const Json& body) {
        transport->respond(index, 200, "text/plain", body.dump());
        drain();
    }
    void answerLast(const std::string& code, const Json& body) { answerAt(lastOf(code), body); }
    // Leaves out "_t" and "_s" so the rest can be compared as an exact map, which also catches a
    // parameter that should not be there.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    int sections() const { return screen->tableView->numberOfSections(); }
    // Reads the screen's own data, not the table. uId holds the record number, so followed(1)
    // appears as 3001 and not as 501.
    Ids listed() const {
        Ids ids;
        for (const auto& user : screen->dataArrays) ids.push_back(user.uId);
        return ids;
    }
    // Layout runs first so that the table has made its cells. The result is null when there is no
    // cell at that section or it is of another type.
    std::shared_ptr<AttentionUserCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AttentionUserCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // Looks at the address handed to the image loader, so no image has to arrive. An empty result
    // means no load was recorded for the view. The row must exist, as its pointer is used
    // unchecked.
    std::string photoOf(int section) {
        const auto record = kit::ImageLoader::record(*row(section)->headImgView);
        return record ? record->url : "";
    }
    // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the
    // test that called it. The driver takes the row before the section, the reverse of the index
    // path used in row().
    void swipeAway(int section) {
        ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, section));
        ASSERT_TRUE(driver.confirmDelete(screen->tableView));
        drain();
    }
    // A hidden banner reads as empty, so comparing with "" checks that nothing is on show.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const { return kit::RefreshHeader::of(*screen->tableView)->isRefreshing(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<AttentionUserViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- The list

TEST_F(FollowedUsersTest, OpeningListsTheFollowedUsersOnePerSection) {
    open();
    EXPECT_EQ(screen->title(), "关注用户");
    EXPECT_EQ(screen->tableView->style(), kit::TableViewStyle::Grouped);
    // The whole map is compared: "id" is the logged-in user, and an extra parameter would fail
    // here.
    EXPECT_EQ(sent(lastOf("67")), (Params{{"OPT", "67"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_EQ(sentOf("67"), 1u);

    // One photo of each form: a path with a leading slash, a full address, and a path without the
    // slash.
    answerLast("67", reply({followed(1), followed(2, "http://cdn.test/a.png"), followed(3, "upload/3.png")}));
    ASSERT_EQ(sections(), 3);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(2), 1);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, {0, 0}), 65);
    EXPECT_EQ(screen->heightForHeaderInSection(*screen->tableView, 0), 2);
    EXPECT_EQ(screen->heightForFooterInSection(*screen->tableView, 0), 2);
    EXPECT_EQ(bannerText(), "");

    auto first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cellid");
    EXPECT_EQ(first->NameLabel->text(), "用户1");
    EXPECT_EQ(first->followedLabel->text(), "- 已关注");
    // The tag carries the section number, which ties a tapped button to its user.
    EXPECT_EQ(first->mailBtn->tag, 0);
    EXPECT_EQ(row(2)->mailBtn->tag, 2);
    // A path joins the base address with one slash; a full address is kept.
    EXPECT_EQ(photoOf(0), "http://server.test/images/avatar.png");
    EXPECT_EQ(photoOf(1), "http://cdn.test/a.png");
    EXPECT_EQ(photoOf(2), "http://server.test/upload/3.png");
}

// The fixed frames hold for any screen size, while the right-hand strip is measured from the
// current width.
TEST_F(FollowedUsersTest, TheRowLooksAsDrawn) {
    openWith({followed(1)});
    auto cell = row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->headImgView->frame(), kit::Rect(10, 10, 50, 50));
    // Half of the 50-point side, which makes the picture a circle.
    EXPECT_EQ(cell->headImgView->layer.cornerRadius, 25);
    EXPECT_FALSE(cell->headImgView->userInteractionEnabled);
    EXPECT_EQ(cell->NameLabel->frame(), kit::Rect(70, 5, 200, 30));
    EXPECT_EQ(cell->mailBtn->frame(), kit::Rect(60, 35, 45, 25));
    ASSERT_NE(cell->mailBtn->imageForState(kit::ControlState::Normal), nullptr);
    EXPECT_EQ(cell->mailBtn->imageForState(kit::ControlState::Normal)->name(), "Loan_mail");
    const double width = mainScreenSize().width;
    // Starting 80 short of the width and being 80 wide, the strip ends exactly at the right edge.
    EXPECT_EQ(cell->bgView->frame().x(), width - 80);
    EXPECT_EQ(cell->bgView->frame().width(), 80);
    // White is set first so that the check proves layout puts the grey back; otherwise the colour
    // from creation would pass too.
    cell->bgView->backgroundColor = kit::Color::whiteColor();
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->bgView->backgroundColor, kit::Color::lightGrayColor());
    // A tap on the row only deselects it.
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 0));
    // Time moves on so that a push, had the tap started one, would have changed the top controller
    // by now.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());
}

// An odd list empties the table without a banner, while an odd row inside a proper list still gets
// its section.
TEST_F(FollowedUsersTest, BadRepliesNeverCrashAndReadAsEmpty) {
    const Json broken = {{"attention_user_id", nullptr},
                         {"attention_user_photo", 12},
                         {"attention_user_name", Json::array()},
                         {"id", "x"}};
    // In order: no list, a null list, an object where the array should be, and an array without a
    // single object. The third also sends "error" as the number -1, which must count as success
    // like the text.
    const std::vector<Json> bodies{
        {{"error", "-1"}, {"msg", ""}},
        {{"error", "-1"}, {"list", nullptr}},
        {{"error", -1}, {"list", followed(0)}},
        {{"error", "-1"}, {"list", Json::array({1, "x", nullptr})}},
    };
    // One row is listed beforehand, so the zero sections after the first bad reply show that it
    // replaced the list and was not just ignored.
    openWith({followed(0)});
    for (const Json& body : bodies) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answerLast("67", body);
        EXPECT_EQ(sections(), 0) << body.dump();
        EXPECT_FALSE(refreshing());
        EXPECT_EQ(bannerText(), "") << body.dump();
    }
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast("67", reply({broken}));
    // The row is kept although its members are unusable: the name reads as empty, the number 12
    // starts no image load, and the record "x" becomes 0.
    ASSERT_EQ(sections(), 1);
    EXPECT_EQ(row(0)->NameLabel->text(), "");
    EXPECT_EQ(photoOf(0), "");
    EXPECT_EQ(listed(), Ids{0});
}

// Only a successful reply may replace the list; a refusal, a lost request and a missing network
// must each leave the one row and end the refresh.
TEST_F(FollowedUsersTest, FailuresKeepTheRows) {
    openWith({followed(0)});
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast("67", {{"error", "-2"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(sections(), 1);
    // Cleared so that the next checks see a new banner and not this one.
    kit::Banner::shared()->dismiss();

    // Unlike a refusal, which shows the server's message, a lost or cancelled list request says
    // nothing.
    for (const kit::Error& error : {kit::Error::timedOut(), kit::Error::cancelled()}) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        transport->fail(lastOf("67"), error);
        drain();
        EXPECT_EQ(bannerText(), "");
        EXPECT_EQ(sections(), 1);
        EXPECT_FALSE(refreshing());
    }

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // No reply is given here: the banner and the end of the refresh must come without one.
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(sections(), 1);
}

// The user is removed before open(), because the screen asks for its list as soon as it is shown.
TEST_F(FollowedUsersTest, WithoutAUserThePromptAndNothingSent) {
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

// ---- Stopping a follow

TEST_F(FollowedUsersTest, ASwipeStopsTheFollowAndRemovesOnlyThatSection) {
    // Three rows let the middle one go, so a wrong index would show on either side of it.
    openWith({followed(0), followed(1), followed(2)});
    swipeAway(1);
    EXPECT_EQ(sent(lastOf("150")), (Params{{"OPT", "150"}, {"body", ""}, {"attentionId", "3001"}}));
    // The row stays until the server confirms.
    EXPECT_EQ(sections(), 3);

    answerLast("150", {{"error", "-2"}, {"msg", "关注记录不存在"}});
    EXPECT_EQ(sections(), 3);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "关注记录不存在");

    // The same section is swiped again after the refusal, which also shows that a refused stop
    // does not block the next one.
    swipeAway(1);
    answerLast("150", kStopped);
    EXPECT_EQ(listed(), (Ids{3000, 3002}));
    EXPECT_EQ(sections(), 2);
    EXPECT_EQ(screen->tableView->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(bannerText(), "取消关注成功");
    // Not reloaded: one list request only.
    EXPECT_EQ(sentOf("67"), 1u);
    // The section that was 2 is now 1 and must show its own user, so the data and the table have
    // to shrink together.
    EXPECT_EQ(row(1)->NameLabel->text(), "用户2");

    // A lost stop keeps the row and says so; the list is read again, and the
    // next swipe stops the follow again at once.
    kit::Banner::shared()->dismiss();
    swipeAway(0);
    transport->fail(lastOf("150"), kit::Error::timedOut());
    drain();
    EXPECT_EQ(sections(), 2);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "网络异常，取消关注未完成，请重试");
    EXPECT_EQ(sentOf("67"), 2u);
    // Counted before the swipe, as earlier swipes already sent stops. The second list request is
    // still waiting at this point, and the new stop must not wait for it.
    const std::size_t stops = sentOf("150");
    swipeAway(0);
    ASSERT_EQ(sentOf("150"), stops + 1);
    EXPECT_EQ(sent(lastOf("150"))["attentionId"], "3000");
    answerLast("150", kStopped);
    // Record 3000 goes although the repeated list request was never answered, so the removal works
    // on the rows already shown.
    EXPECT_EQ(listed(), Ids{3002});
}

// The user disappears after the list has loaded, so it must be checked again when the stop is
// sent. The row stays because nothing was confirmed.
TEST_F(FollowedUsersTest, WithoutAUserAStopPromptsAndSendsNothing) {
    openWith({followed(0)});
    app->userInfo = nullptr;
    swipeAway(0);
    EXPECT_EQ(sentOf("150"), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_EQ(sections(), 1);
}

// A reload sent while a stop awaits its reply: each reply is read by its own
// request, and the stop removes the follow it was sent for, wherever the
// reload put it, and nothing else.
TEST_F(FollowedUsersTest, EachReplyIsReadByItsOwnRequest) {
    // reload is what the list request returns, stopFirst is the order of the two replies, and left
    // is the records expected once both are in.
    struct Case {
        const char* name;
        std::vector<Json> reload;
        bool stopFirst;
        Ids left;
    };
    // In "moved down" the stop is for record 3000 in section 0, but the reload makes the list
    // 3005, 3000, 3001. Removing by section would take 3005; removing by record leaves 3005 and
    // 3001. When the stop is answered first, the later reload has the last word, so it can bring
    // 3000 back.
    const std::vector<Case> cases{
        {"moved down", {followed(5), followed(0), followed(1)}, false, {3005, 3001}},
        {"gone already", {followed(1)}, false, {3001}},
        {"nothing listed", {}, false, {}},
        {"stop answered first, reload still lists it", {followed(0), followed(1)}, true, {3000, 3001}},
        {"stop answered first, reload without it", {followed(1)}, true, {3001}},
    };
    for (const auto& c : cases) {
        openWith({followed(0), followed(1)});
        swipeAway(0);
        // Both indexes are kept so that each reply can be aimed at its own request, in whichever
        // order the case wants.
        const std::size_t stopping = lastOf("150");
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        const std::size_t reloading = lastOf("67");
        if (c.stopFirst) {
            answerAt(stopping, kStopped);
            // Checked between the replies, since the reload that follows replaces the list and
            // would hide a failed removal.
            EXPECT_EQ(listed(), Ids{3001}) << c.name;
            answerAt(reloading, reply(c.reload));
        } else {
            answerAt(reloading, reply(c.reload));
            answerAt(stopping, kStopped);
        }
        EXPECT_EQ(listed(), c.left) << c.name;
        EXPECT_EQ(sections(), static_cast<int>(c.left.size())) << c.name;
        // The success message is due even where the reload had already dropped the row and the
        // stop found nothing to remove.
        EXPECT_EQ(bannerText(), "取消关注成功") << c.name;
        // The opener must be free before the next case presents another screen from it.
        close();
    }
}

// ---- Mail and back

TEST_F(FollowedUsersTest, MailAnnouncesTheLetterThenOpensItForThatUser) {
    openWith({followed(0), followed(1)});
    // The second row is used so that the tag is not 0 and a button that ignored it would open the
    // wrong user.
    auto cell = row(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(driver.tap(cell->mailBtn));
    // The notice uses the error style although nothing failed.
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "发站内信给用户1");
    advance(1);
    auto letter = std::dynamic_pointer_cast<SendMessageViewController>(navigation->topViewController());
    ASSERT_NE(letter, nullptr);
    // The letter gets the user number 501 as text, not the record number 3001.
    EXPECT_EQ(letter->borrowerid, "501");
    EXPECT_EQ(letter->borrowName, "用户1");
}

// Leaves at the worst moment, with a row swiped open but not confirmed and a reload still
// unanswered.
TEST_F(FollowedUsersTest, BackLeavesEditingAndDismissesQuietly) {
    openWith({followed(0)});
    ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, 0));
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    // Read before time advances, so editing has to end with the tap itself and not with the
    // dismissal.
    EXPECT_FALSE(screen->tableView->isEditing());
    advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    // The reload on its way was cancelled and shows nothing.
    EXPECT_EQ(bannerText(), "");
    // The reload was not answered, so the row from the first reply is still there.
    EXPECT_EQ(sections(), 1);
}

}  // namespace
}  // namespace attention_user_view_controller_test
}  // namespace mw
