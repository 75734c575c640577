/*
 * Exercises the list of bids that wait to be fully funded, from the request through the rows to
 * the detail page. The fixture signs a user in, presents the page over an opener and feeds it
 * made-up replies through a fake transport. Each bid is a section of its own with a single row, so
 * the tests address bids by section and count sections instead of rows. A good reply to a
 * pull-down replaces the list, while a failure leaves it alone. The image loader, the banner and
 * the application are shared, so they are reset around each test.
 */
#include "account/full_scale_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "screen/auditing_loan_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace full_scale_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// A waiting bid 2000 + index.
Json waiting(int index, const Json& schedule = "45.5", const Json& picture = "/images/bid1.png") {
    return {{"title", "借款" + std::to_string(index)},
            {"bid_id", std::to_string(2000 + index)},
            {"product_item_count", "2"},
            {"user_item_count_true", 1},
            {"loan_schedule", schedule},
            {"image_filename", picture}};
}

Json reply(const Json& list, const Json& totalNum = 3) {
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", totalNum}, {"list", list}};
}

class FullScaleTest : public testing::NetTestCase {
  protected:
    // Reset comes first because logIn() then sets the delegate on the same shared application. The
    // page is not opened here, so a test can still change the user or the network beforehand.
    FullScaleTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~FullScaleTest() override {
        // Some tests end with a request still unanswered, such as the one for page 2 or the one
        // the detail page sends. These are given up before the shared objects are reset.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }

    void open() {
        screen = kit::make<FullScaleViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(const Json& list) {
        open();
        answer(reply(list));
    }
    Params lastSent() const {
        // Needs at least one request, since count() - 1 would wrap around at zero. The parameters
        // _t and _s are left out so that the rest can be compared as a whole map.
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::shared_ptr<AuditingLoanCell> cell(int section) {
        auto list = screen->listView;
        // The list hands out a cell only for a row it currently has on display. The layout brings
        // it up to date, and a row further down is scrolled into view without animation before it
        // is asked for again. The result is null if the section does not exist.
        list->layoutIfNeeded();
        if (!list->cellForRowAtIndexPath({section, 0}))
            list->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<AuditingLoanCell>(list->cellForRowAtIndexPath({section, 0}));
    }
    // Title, materials not handed in, not passed, progress.
    Texts rowTexts(int section) {
        auto row = cell(section);
        // An empty list for a missing row makes the comparison fail with a readable difference
        // instead of reading through a null pointer.
        if (!row) return {};
        return {row->titleLabel->text(), row->nopostLabel->text(), row->nopassLabel->text(),
                row->progressLabel->text()};
    }
    std::string pictureOf(int section) {
        // The loader keeps its record per image view. A view without one gives an empty text,
        // which the test of bad replies relies on. The section must exist, because the cell is
        // used unchecked.
        const auto record = kit::ImageLoader::record(*cell(section)->typeView);
        return record ? record->url : "";
    }
    // Looks at visibility first, so the text of a banner already dismissed is not mistaken for a
    // current one.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const { return kit::RefreshHeader::of(*screen->listView)->isRefreshing(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<FullScaleViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

TEST_F(FullScaleTest, OpeningAsksTheFirstPageAndShowsEachBid) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "等待满标的理财标");
    ASSERT_EQ(transport->count(), 1u);
    // The whole map is compared, so an extra parameter fails just as a missing one does.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "41"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));
    // The indicator stops as soon as the request is under way.
    EXPECT_FALSE(refreshing());

    // The three rows cover the progress as text and as number. It is cut and not rounded: "99.9"
    // reads 99%, so a bid shows 100% only once it is there, and "0.5" reads 0%.
    answer(reply(Json::array({waiting(0, "99.9"), waiting(1, 100, "http://pictures.test/b.png"),
                              waiting(2, "0.5", "/images/bid3.png")})));
    ASSERT_EQ(screen->listView->numberOfSections(), 3);
    EXPECT_EQ(rowTexts(0), (Texts{"借款0", "2", "1", "99%"}));
    EXPECT_EQ(rowTexts(1), (Texts{"借款1", "2", "1", "100%"}));
    EXPECT_EQ(rowTexts(2), (Texts{"借款2", "2", "1", "0%"}));
    // A full address is used as it is; a path follows the server's address.
    EXPECT_EQ(pictureOf(0), "http://server.test/images/bid1.png");
    EXPECT_EQ(pictureOf(1), "http://pictures.test/b.png");
    EXPECT_EQ(pictureOf(2), "http://server.test/images/bid3.png");

    const auto row = cell(0);
    ASSERT_NE(row->roundimgView->image, nullptr);
    EXPECT_EQ(row->roundimgView->image->name(), "round_back");
    EXPECT_EQ(row->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(row->typeView->frame(), kit::Rect(195, 5, 20, 20));
    EXPECT_EQ(row->progressLabel->frame(), kit::Rect(251, 24, 28, 15));
    EXPECT_EQ(row->progressLabel->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(row->progressLabel->textColor, kit::Color::whiteColor());
    // The captions are found by their place among the subviews, third and fourth. Adding a view
    // ahead of them in the cell shifts these indexes.
    const std::vector<std::string> captions{kit::testing::Driver::textOf(*row->contentView()->subviews()[2]),
                                            kit::testing::Driver::textOf(*row->contentView()->subviews()[3])};
    EXPECT_EQ(captions, (std::vector<std::string>{"未提交资料:", "未通过资料:"}));
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 60);
}

TEST_F(FullScaleTest, APullDownAsksTheFirstPageAndReplacesTheList) {
    openWith(Json::array({waiting(0), waiting(1)}));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // Page 1 again, although it was already loaded: a pull-down starts over. The counter is not
    // moved on by it either, or the next page asked for below would be 3.
    EXPECT_EQ(lastSent().at("currPage"), "1");
    answer(reply(Json::array({waiting(5)})));
    ASSERT_EQ(screen->listView->numberOfSections(), 1);
    EXPECT_EQ(rowTexts(0).at(0), "借款5");

    // The list has no pull-up; the next page, asked directly, is page 2.
    screen->footerRereshing();
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

TEST_F(FullScaleTest, ARowOpensItsBidWithItsProgress) {
    openWith(Json::array({waiting(0), waiting(17, "99.9")}));
    // The row comes before the section here, the reverse of the index paths above: row 0 of
    // section 1 is the second bid.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    drain();
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow());
    const auto detail =
        std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2017");
    EXPECT_EQ(detail->titleString, "借款17");
    // The detail page gets the exact progress, not the 99 that the row displays.
    EXPECT_EQ(detail->progressnum, 99.9);
    EXPECT_EQ(detail->stateNum, 0);
    // The detail page sends a request of its own when it opens, and that is now the latest one.
    EXPECT_EQ(lastSent().at("OPT"), "11");
}

TEST_F(FullScaleTest, FailuresKeepTheRows) {
    openWith(Json::array({waiting(0), waiting(1)}));

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // A code other than the success code shows the server's message and must not touch the two
    // rows already there.
    answer({{"error", "1"}, {"msg", "系统繁忙"}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    kit::Banner::shared()->dismiss();

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    transport->failLast(kit::Error::timedOut());
    drain();
    // A timeout stays silent on this page, unlike a refusal, and the rows remain.
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);

    kit::Reachability::setNetworkAvailable(false);
    // Counted before the pull, so the check below shows that being offline stops the request
    // before it is sent. The refresh indicator must stop as well, since no reply will come to end
    // it.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    // Back online before the last part, which needs a request that is really under way to cancel.
    kit::Reachability::setNetworkAvailable(true);
    kit::Banner::shared()->dismiss();

    // Back dismisses; the request on its way is cancelled and shows nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
}

TEST_F(FullScaleTest, WithoutAUserThePromptAndNothingSent) {
    // The delegate is the one already set in the fixture, so taking its user away before opening
    // is enough to sign out. The page must then prompt and leave the transport untouched.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
}

TEST_F(FullScaleTest, BadRepliesNeverCrashAndReadAsEmpty) {
    // Each field has a kind the row cannot use. The row is still kept, with an empty title, zeros
    // for the numbers and no picture.
    const Json wrongRow = {{"title", nullptr},
                           {"bid_id", Json::object()},
                           {"product_item_count", "很多"},
                           {"user_item_count_true", nullptr},
                           {"loan_schedule", Json::array()},
                           {"image_filename", 12}};
    struct Case {
        const char* what;
        Json body;
        int sections;
    };
    // The order matters: the row of wrong types must stay last, because the checks after the loop
    // read the list it leaves behind. Entries that are no objects are dropped, so three scalars
    // give no section, while an object with bad fields still gives one.
    const std::vector<Case> cases{
        {"list null", {{"error", "-1"}, {"list", nullptr}}, 0},
        {"list an object", {{"error", "-1"}, {"list", waiting(0)}}, 0},
        {"list of scalars", {{"error", "-1"}, {"list", Json::array({1, "x", nullptr})}}, 0},
        {"a row of wrong types", {{"error", "-1"}, {"totalNum", "x"}, {"list", Json::array({wrongRow})}}, 1},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first request, sent on opening, is left unanswered; each case answers the request of
        // its own pull.
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        answer(c.body);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
    }
    EXPECT_EQ(rowTexts(0), (Texts{"", "0", "0", "0%"}));
    EXPECT_EQ(pictureOf(0), "");
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    drain();
    const auto detail =
        std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // An unreadable id arrives as "0", and tapping such a row still opens the detail page.
    EXPECT_EQ(detail->borrowID, "0");
}

}  // namespace
}  // namespace full_scale_view_controller_test
}  // namespace mw
