#include "borrow/review_integral_detail_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/review_integral_detail_cell.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace review_integral_detail_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Screen = ReviewIntegralDetailViewController;

// The id and the type are Json values, so a test can send them as a number or as text. The
// description is made from the name, so subject(17, "营业执照") carries "营业执照的说明".
Json subject(const Json& id, const std::string& name, const Json& type = 2) {
    return {{"id", id},         {"name", name},   {"type", type}, {"credit_score", 10},
            {"audit_cycle", 3}, {"auditFee", 20}, {"period", 12}, {"description", name + "的说明"}};
}

// perPoint goes out as "creditLimit", the amount one point is worth. totalCount is 99 whatever
// rows are given, so it does not mark the end of the list.
Json page(const std::vector<Json>& rows, const Json& perPoint = 50) {
    return {{"error", "-1"},
            {"msg", ""},
            {"creditLimit", perPoint},
            {"list", {{"page", rows}, {"totalCount", 99}}}};
}

// Holds one signed-in user and one navigation stack for each test; open adds the screen under test
// to it.
class ReviewIntegralDetailTest : public testing::NetTestCase {
  protected:
    ReviewIntegralDetailTest() {
        kit::Application::shared().reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        navigation = kit::make<BaseNavigationVC>(rules);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // The banner and the application are shared between tests, so both are cleared here to keep
    // one test's message out of the next.
    ~ReviewIntegralDetailTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Pushed as the point rules push it.
    void open() {
        screen = kit::make<Screen>();
        // This value makes the back button pop the screen; with the other values tried below it
        // dismisses instead. It is set before the push, as a caller would do.
        screen->returnType = "积分规则";
        navigation->pushViewController(screen, false);
        drain();
    }
    // Answers the newest request only, so a test must reply before it triggers another one.
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    // Leaves out _t and _s so that the rest can be compared as a whole, extra parameters included.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::string lastPage() const { return transport->last().parameter("currPage").value_or(""); }
    // Each subject is a section of its own with a single row 0. The layout is brought up to date
    // first, because cells are read from the table as it stands; the result is null when there is
    // no such cell.
    std::shared_ptr<ReviewIntegralDetailCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<ReviewIntegralDetailCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // Reads the cells themselves, so it needs every section to have one. The tests keep to a few
    // rows for that.
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (int section = 0; section < screen->tableView->numberOfSections(); ++section)
            shown.push_back(row(section)->nameLabel->text());
        return shown;
    }
    // True while either the pull-down header or the pull-up footer is still turning.
    bool pulling() const {
        const auto header = kit::RefreshHeader::of(*screen->tableView);
        const auto footer = kit::LoadMoreFooter::of(*screen->tableView);
        return header->isRefreshing() || footer->isRefreshing();
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // These are initialised before the constructor body runs, which already uses app, window and
    // rules.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> rules = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<Screen> screen;
    kit::testing::Driver driver;
};

TEST_F(ReviewIntegralDetailTest, ASubjectShowsItsNameNumberKindAndFoldsOpenItsTerms) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "审核科目积分明细");
    ASSERT_TRUE(navigation->navigationBar()->barTintColor.has_value());
    EXPECT_EQ(*navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    // No page size and no user id.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "142"}, {"body", ""}, {"currPage", "1"}}));

    // The three subjects cover the kinds: 2 is shown as text, "1" as a picture, and the unknown 7
    // as an empty label. One id and one type arrive as text.
    answer(page({subject(17, "营业执照"), subject("305", "房产证", "1"), subject(311, "居住证明", 7)}));
    EXPECT_EQ(screen->cursor.pagesRead(), 1);
    ASSERT_EQ(screen->tableView->numberOfSections(), 3);
    EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({0, 0}).height(), 70);
    EXPECT_EQ(screen->tableView->rectForFooterInSection(0).height(), 2);
    const auto first = row(0);
    EXPECT_EQ(first->reuseIdentifier(), "cellid0");
    EXPECT_EQ(first->nameLabel->text(), "营业执照（编号:17）");
    EXPECT_EQ(first->imgLabel->text(), "文本");
    EXPECT_EQ(first->depictLabel->text(), "营业执照的说明");
    EXPECT_EQ(row(1)->imgLabel->text(), "图片");
    EXPECT_EQ(row(2)->imgLabel->text(), "");

    // The arrow passes its tap to the row.
    ASSERT_TRUE(driver.tap(first->moreBtn));
    ASSERT_TRUE(screen->tableView->isFoldOpen());
    // Five lines of terms are shown in the opened fold, whose height is fixed at 120.
    EXPECT_EQ(screen->tableView->foldContentView()->frame().height(), 120);
    // The list cannot scroll while a fold is open; closing it must turn scrolling back on, as
    // checked at the end.
    EXPECT_FALSE(screen->tableView->scrollEnabled);
    // 10 points at 50 yuan a point.
    for (const char* line :
         {"有效期: 12 个月", "审核周期: 3 天", "信用积分: 10 分", "审核费用: 20 元", "信用额度: 500 元"})
        EXPECT_TRUE(driver.findByText(line)) << line;
    ASSERT_TRUE(driver.tapOutsideFold(screen->tableView));
    // The fold closes with an animation, so its state is read a second later.
    advance(1);
    EXPECT_FALSE(screen->tableView->isFoldOpen());
    EXPECT_TRUE(screen->tableView->scrollEnabled);
}

TEST_F(ReviewIntegralDetailTest, PullUpsAddPagesAndAPullDownStartsOver) {
    open();
    answer(page({subject(1, "一"), subject(2, "二")}));
    // The page asked for is one more than the cursor's count: one page read, so page 2.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastPage(), "2");
    answer(page({subject(3, "三")}));
    EXPECT_EQ(screen->cursor.pagesRead(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"一（编号:1）", "二（编号:2）", "三（编号:3）"}));

    // Past the last page: nothing added, and the next pull-up asks further.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastPage(), "3");
    answer(page({}));
    EXPECT_EQ(screen->tableView->numberOfSections(), 3);
    // An empty page counts as read, so the cursor moved on to 3 and this pull-up asks for page 4.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastPage(), "4");
    answer(page({}));

    // The page-1 reply replaces every row, drawn as soon as it is stored.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(lastPage(), "1");
    answer(page({subject(9, "九")}));
    // A page 1 reply sets the count back to 1, so the next pull-up would ask for page 2 again.
    EXPECT_EQ(screen->cursor.pagesRead(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"九（编号:9）"}));
    EXPECT_FALSE(pulling());
}

TEST_F(ReviewIntegralDetailTest, AFailedPullUpAsksForTheSamePageAgain) {
    open();
    answer(page({subject(1, "一")}));
    // Each case brings its own way of failing, since a lost connection and a refusal reach the
    // screen by different routes. Only the refusal has a message to show.
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* banner;
    };
    const std::vector<Case> cases = {
        {"transport failure",
         [this] {
             transport->failLast(kit::Error::timedOut());
             drain();
         },
         ""},
        {"refusal",
         [this] {
             answer({{"error", "-2"}, {"msg", "请稍后再试"}});
         },
         "请稍后再试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.loadMore(screen->tableView));
        // Still page 2 on the second pass too, because a failure does not move the cursor past 1.
        EXPECT_EQ(lastPage(), "2");
        c.fail();
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_FALSE(pulling());
        EXPECT_EQ(screen->cursor.pagesRead(), 1);
        EXPECT_EQ(screen->tableView->numberOfSections(), 1);
        // Cleared by hand, so the next case cannot pass or fail on this case's message.
        kit::Banner::shared()->dismiss();
    }

    // No network: nothing sent, the pull ends with the banner.
    const std::size_t before = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    // An unchanged count shows that the request was stopped before it reached the transport.
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(pulling());
    // Switched on again before the missing user is tried; otherwise the network check could hide
    // the login prompt.
    kit::Reachability::setNetworkAvailable(true);

    // No user: the prompt, nothing sent.
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(transport->count(), before);
    ASSERT_FALSE(driver.alerts().empty());
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_FALSE(pulling());

    ASSERT_TRUE(driver.tapAlertButton("取消"));  // the prompt lies over the list
    // A user without an id is enough, since this request carries none. The page asked for is still
    // 2 after all the failures above.
    app->userInfo = kit::make<UserInfo>();
    ASSERT_TRUE(driver.loadMore(screen->tableView)) << driver.lastRefusal();
    EXPECT_EQ(lastPage(), "2");
}

TEST_F(ReviewIntegralDetailTest, ARefusedPageOneKeepsTheRows) {
    open();
    answer(page({subject(1, "一"), subject(2, "二")}));
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // Old rows are replaced only by a good page 1 reply, so a refusal leaves both of them in
    // place.
    answer({{"error", "-4"}, {"msg", "系统维护中"}});
    EXPECT_EQ(bannerText(), "系统维护中");
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
}

TEST_F(ReviewIntegralDetailTest, TheClockRedrawsAndEndsThePullAndALateReplyIsDrawnAtOnce) {
    open();
    // The opening request is still unanswered when the clock runs out. The table is redrawn empty,
    // and the reply that comes afterwards has to draw itself.
    advance(1.5);
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
    answer(page({subject(1, "一"), subject(2, "二")}));
    ASSERT_EQ(screen->tableView->numberOfSections(), 2);

    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    advance(1.5);
    // The pull ends by the clock alone, without waiting for the reply.
    EXPECT_FALSE(pulling());
    // Fewer rows now: no row past them is counted or folds open.
    answer(page({subject(3, "三")}));
    // The list goes from two rows to one, which makes section 1 a place that no longer exists.
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
    // No row is left to tap: the selection of the row that has gone comes from code.
    screen->moreBtnClick({1, 0});
    // The call for section 1 has to be ignored completely: no fold opens, and scrolling is not
    // left locked.
    EXPECT_FALSE(screen->tableView->isFoldOpen());
    EXPECT_TRUE(screen->tableView->scrollEnabled);
}

TEST_F(ReviewIntegralDetailTest, BadRepliesShowNoRowsAndNeverCrash) {
    open();
    // Each body is accepted by its error code but lacks a usable list of rows: null, text or
    // missing, at the outer or the inner level. All of them must end as an empty table.
    const std::vector<Json> bodies = {
        {{"error", "-1"}, {"list", nullptr}},
        {{"error", "-1"}, {"list", {{"page", nullptr}}}},
        {{"error", "-1"}, {"list", "none"}},
        {{"error", "-1"}, {"list", {{"page", "x"}}}},
        {{"error", "-1"}},
    };
    for (const Json& body : bodies) {
        // A fresh pull for each body gives answer a new request to reply to.
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answer(body);
        EXPECT_EQ(screen->tableView->numberOfSections(), 0) << body.dump();
    }
    // A null score, a text id, no description, a null limit: empty and 0.
    Json odd = subject("x-1", "其他");
    odd["credit_score"] = nullptr;
    odd.erase("description");
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // The null passed here becomes the reply's "creditLimit", which reads as 0, so the credit
    // amount is 0 as well.
    answer(page({odd}, nullptr));
    ASSERT_EQ(screen->tableView->numberOfSections(), 1);
    EXPECT_EQ(row(0)->nameLabel->text(), "其他（编号:x-1）");
    EXPECT_EQ(row(0)->depictLabel->text(), "");
    // A tap on the row itself opens the fold, just as the arrow does.
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 0));
    EXPECT_TRUE(driver.findByText("信用积分: 0 分"));
    EXPECT_TRUE(driver.findByText("信用额度: 0 元"));
}

TEST_F(ReviewIntegralDetailTest, BackPopsWhenPushedFromTheRulesAndDismissesOtherwise) {
    open();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), rules);

    // Neither an empty value nor an unrelated one counts as coming from the rules, so both must
    // dismiss.
    for (const std::string returnType : {"", "其他"}) {
        SCOPED_TRACE(returnType);
        auto presented = kit::make<Screen>();
        presented->returnType = returnType;
        // The screen gets a navigation controller of its own, where it is the root and has nothing
        // below it to pop to.
        navigation->presentViewController(kit::make<BaseNavigationVC>(presented), false);
        drain();
        ASSERT_TRUE(navigation->presentedViewController());
        ASSERT_TRUE(driver.tap(presented->navigationController()->navigationBar()->leftItemViews().at(0)));
        advance(1);
        EXPECT_FALSE(navigation->presentedViewController());
        // Drops the request of the screen just dismissed, so the next pass starts with none
        // waiting.
        transport->abandonPending();
    }
}

TEST_F(ReviewIntegralDetailTest, LeavingCancelsTheRequestInFlight) {
    open();
    // The position of the opening request, kept so that it can be looked up after the screen has
    // gone.
    const std::size_t first = transport->count() - 1;
    navigation->popViewController(false);
    drain();
    // The fixture still holds the screen, so the cancel comes from leaving it and not from its
    // destruction. It must also be silent, hence the empty banner.
    EXPECT_TRUE(transport->wasCancelled(first));
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace review_integral_detail_view_controller_test
}  // namespace mw
