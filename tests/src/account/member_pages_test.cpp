/*
 * Checks two pages pushed over the member details, an activity list and an investment list, and
 * the reading of a list row into an AttentionUser. The page tests share a fixture that puts a
 * navigation stack in an app window; a test pushes a page with open(), finds its table, then reads
 * frames and texts or drives scrolls and taps. Animation flags are read straight after the tap
 * they describe, before the driver is advanced. The inherited transport counts requests, which
 * shows that the sample rows send none. The row test uses no window and calls
 * AttentionUser::fromListRow directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/attention_user.h"
#include "account/bid_records_cell.h"
#include "account/investment_list_view_controller.h"
#include "account/newest_dynamic_cell.h"
#include "account/newest_dynamic_view_controller.h"
#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace member_pages_test {
namespace {

using Json = kit::Json;

// The member details, with one of its two pages pushed on top.
class MemberPagesTest : public testing::NetTestCase {
  protected:
    // The window and the navigation stack exist already, since members are initialised before this
    // body runs. The shared application is reset before its size and delegate are set, and both
    // are in place before the root is attached, so pages are laid out for a 375 by 667 screen.
    MemberPagesTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setMainScreenSize({375, 667});
        kit::Application::shared().setDelegate(kit::make<AppDelegate>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner, the HUD and the application are shared by the whole process, so whatever a test
    // leaves showing would reach the next one. This body runs before the members are destroyed, so
    // the window still exists while they are cleared.
    ~MemberPagesTest() override {
        kit::Banner::shared()->dismiss();
        HUDManager::reset();
        kit::Application::shared().reset();
    }

    // Pushes without animation and advances the driver, so the page is settled on top when the
    // caller reads it. The concrete type is returned because tests reach into the page's own
    // fields.
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = kit::make<Page>();
        navigation->pushViewController(page, false);
        driver.advance(1);
        return page;
    }
    // A driver made for the page's own view does the search, so a table elsewhere on the stack is
    // not picked up. Layout is forced first because callers read row frames and cells at once. The
    // result is null when the page has no table.
    std::shared_ptr<kit::TableView> tableOf(const std::shared_ptr<kit::ViewController>& page) {
        auto table = kit::testing::Driver(page->view()).find<kit::TableView>();
        if (table) table->layoutIfNeeded();
        return table;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check the
    // resulting page themselves. Time is not advanced here, which lets the caller read the
    // animation flag first.
    void tapBack() {
        const auto items = navigation->navigationBar()->leftItemViews();
        ASSERT_EQ(items.size(), 1u);
        ASSERT_TRUE(driver.tap(items[0]));
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Must stay above navigation, whose initialiser takes it as the root page; members are
    // initialised in the order they are declared.
    std::shared_ptr<kit::ViewController> details = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(details);
    kit::testing::Driver driver;
};

TEST_F(MemberPagesTest, BothPagesShowTenSampleRowsUnderTheBlueBar) {
    struct Case {
        std::function<std::shared_ptr<kit::ViewController>()> open;
        const char* title;
        double rowHeight;
    };
    // The lambdas put off each push until the loop reaches the case, and they widen the result to
    // the base type so that two page classes fit in one table.
    const Case cases[] = {{[this] { return open<NewestDynamicViewController>(); }, "最新动态", 65},
                          {[this] { return open<InvestmentListViewController>(); }, "投资列表", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Takes the previous page off, so each page is pushed directly over the member details. On
        // the first pass the root stands alone and there is nothing to remove.
        navigation->popToRootViewController(false);
        const auto page = c.open();
        const auto& bar = navigation->navigationBar();
        EXPECT_EQ(bar->displayedTitle(), c.title);
        EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
        EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
        EXPECT_FALSE(bar->translucent);
        const auto back = page->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->image->name(), "nav_back");
        EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
        EXPECT_EQ(page->view()->backgroundColor, kit::Color::rgb(245, 245, 245));

        const auto table = tableOf(page);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
        EXPECT_EQ(table->frame(), page->view()->bounds());
        // A different count ends the test here, before the loop asks for rows that may not exist.
        ASSERT_EQ(table->numberOfSections(), 10);
        for (int section = 0; section < 10; ++section) {
            EXPECT_EQ(table->numberOfRowsInSection(section), 1);
            // With 65-point rows the step between rows is 69, so section 3 starts at 3 * 69 + 2 =
            // 209. With 60-point rows the step is 64 and it starts at 194.
            const kit::Rect row = table->rectForRowAtIndexPath({section, 0});
            EXPECT_EQ(row.height(), c.rowHeight);
            // Two points of header and two of footer between rows.
            EXPECT_EQ(row.minY(), section * (c.rowHeight + 4) + 2);
        }
        // Nothing after the tenth row's footer, and scrolled to the end the
        // tenth row shows whole above the bottom edge.
        EXPECT_EQ(table->contentSize().height, 10 * (c.rowHeight + 4));
        driver.scroll(table, {0, table->contentSize().height - table->bounds().height()});
        EXPECT_LE(table->rectForRowAtIndexPath({9, 0}).maxY(),
                  table->contentOffset().y + table->bounds().height());
    }
}

TEST_F(MemberPagesTest, EveryActivityRowPutsTheBlueTitleFivePointsAfterTheGreyText) {
    const auto page = open<NewestDynamicViewController>();
    const auto table = tableOf(page);
    ASSERT_NE(table, nullptr);
    for (int section = 0; section < 10; ++section) {
        SCOPED_TRACE(section);
        // Brings the row into view before its cell is asked for. The step of 69 is the 65-point
        // row plus 4 points of header and footer, so section 5 asks for offset 345; std::min keeps
        // the last sections from scrolling past the end of the content.
        driver.scroll(table,
                      {0, std::min(section * 69.0, table->contentSize().height - table->bounds().height())});
        table->layoutIfNeeded();
        const auto cell =
            std::dynamic_pointer_cast<NewestDynamicCell>(table->cellForRowAtIndexPath({section, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel->text(), "债权转让了借款");
        // This frame reaches x 330, past the start of the name label, so the name is placed by the
        // measured text and not by the frame: the text ends at 115, and the gap of 5 gives 120.
        EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(10, 5, 320, 30));
        // Seven full-width characters at 15 points end at 10 + 105.
        EXPECT_EQ(cell->NameLabel->frame(), kit::Rect(120, 5, 200, 30));
        EXPECT_EQ(cell->NameLabel->text(), "广告商长期流动资金借款1期");
        EXPECT_EQ(cell->NameLabel->textColor, ColorTools::colorWithHexString("#436EEE"));
        EXPECT_EQ(cell->NameLabel->font(), kit::Font::boldSystemFont(15));
        EXPECT_EQ(cell->timeLabel->text(), "2014-05-24 12:52:15");
        EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(10, 35, 320, 15));
        EXPECT_EQ(cell->timeLabel->font(), kit::Font::boldSystemFont(10));
    }
    // A tap only deselects.
    ASSERT_TRUE(driver.tapRow(table, 0, 9));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // Counts from the start of the test, so opening, scrolling and tapping together sent no
    // request.
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(MemberPagesTest, EveryInvestmentRowShowsTheSampleAndOpensTheBidDetail) {
    const auto page = open<InvestmentListViewController>();
    const auto table = tableOf(page);
    // The table found by searching the view has to be the one the page exposes, so the taps below
    // act on the page's own list.
    ASSERT_EQ(table, page->ListView);
    const auto cell = std::dynamic_pointer_cast<BidRecordsCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(cell->moneyLabel->text(), "$2000,00.00");
    EXPECT_EQ(cell->numLabel->text(), "01-11");
    ASSERT_NE(cell->stateView->image, nullptr);
    EXPECT_EQ(cell->stateView->image->name(), "state_biding");
    EXPECT_EQ(cell->billidLabel->text(), "借款标编号:2014101");
    EXPECT_EQ(cell->stateLabel->text(), "");
    // The texts keep clear of each other and of the arrow.
    for (const auto& label : {cell->billidLabel, cell->moneyLabel, cell->numLabel, cell->stateLabel}) {
        EXPECT_GE(label->frame().minX(), 0);
        EXPECT_LE(label->frame().maxX(), cell->contentView()->bounds().width());
    }
    // From left to right the amount comes before the number and the state before the bid number.
    // Frames are compared, so the state label counts even though its text is empty.
    EXPECT_LE(cell->moneyLabel->frame().maxX(), cell->numLabel->frame().minX());
    EXPECT_LE(cell->stateLabel->frame().maxX(), cell->billidLabel->frame().minX());

    for (const int section : {0, 9}) {
        SCOPED_TRACE(section);
        navigation->popToViewController(page, false);
        driver.advance(1);
        // Taken after the pop, so the comparison below covers only the tap and the detail page it
        // opens.
        const std::size_t sent = transport->count();
        ASSERT_TRUE(driver.tapRow(table, 0, section));
        // Read before time advances, so the flag belongs to this push. The pushes in open() and
        // the pop above are not animated, so true can only come from the row.
        EXPECT_TRUE(navigation->lastOperationAnimated());
        driver.advance(1);
        EXPECT_FALSE(table->indexPathForSelectedRow());
        const auto detail =
            std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->borrowModel, nullptr);
        // No bid behind a sample: there is nothing to ask the server about.
        EXPECT_EQ(detail->borrowID, "");
        EXPECT_EQ(transport->count(), sent);
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_FALSE(driver.banner().visible);
    }
}

TEST_F(MemberPagesTest, BackReturnsToTheMemberDetailsWithEachPagesAnimation) {
    struct Case {
        std::function<std::shared_ptr<kit::ViewController>()> open;
        bool animated;
    };
    const Case cases[] = {{[this] { return open<NewestDynamicViewController>(); }, false},
                          {[this] { return open<InvestmentListViewController>(); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animated);
        c.open();
        tapBack();
        // The flag now describes the pop. For the investment list true must come from the back
        // button, because open() pushed with false. For the activity list both values are false,
        // and the top page checked below shows that the pop took place.
        EXPECT_EQ(navigation->lastOperationAnimated(), c.animated);
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController(), details);
    }
}

// The server at http://server.test.
class AttentionUserTest : public testing::NetTestCase {};

TEST_F(AttentionUserTest, TheRowFillsTheRecordAndThePhotoBecomesAnAddress) {
    // The photo is a Json value so that a case can hold null or a number as well as text.
    struct Case {
        Json photo;
        const char* address;
    };
    const Case cases[] = {
        {"/upload/avatar/7.png", "http://server.test/upload/avatar/7.png"},
        // A path without its leading slash is still a path on the server.
        {"upload/7.png", "http://server.test/upload/7.png"},
        {"http://img.example.com/7.png", "http://img.example.com/7.png"},
        {"https://img.example.com/7.png", "https://img.example.com/7.png"},
        // Nothing to show: the row's placeholder.
        {nullptr, ""},
        {12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo.dump());
        // Two ids are given as text and user_id as a number, yet all three must end up as
        // integers: "1024" reads as 1024.
        const Json row = {{"attention_user_id", "1024"},
                          {"attention_user_photo", c.photo},
                          {"attention_user_name", "王芳"},
                          {"sign", "s1"},
                          {"signAttentionUserId", "x9"},
                          {"user_id", 10086},
                          {"id", "77"}};
        const AttentionUser user = AttentionUser::fromListRow(kit::Value(row));
        EXPECT_EQ(user.attentionUserPhoto, c.address);
        EXPECT_EQ(user.attentionUserId, 1024);
        EXPECT_EQ(user.attentionUserName, "王芳");
        EXPECT_EQ(user.sign, "s1");
        EXPECT_EQ(user.signAttentionUserId, "x9");
        EXPECT_EQ(user.userId, 10086);
        EXPECT_EQ(user.uId, 77);
    }
    // A row with nothing in it, or not a row at all.
    for (const Json& row : {Json::object(), Json(nullptr), Json("x")}) {
        // An empty object, null and a bare string all give zero ids and empty texts. An exception
        // from the conversion would fail the test.
        const AttentionUser user = AttentionUser::fromListRow(kit::Value(row));
        EXPECT_EQ(user.attentionUserId, 0);
        EXPECT_EQ(user.uId, 0);
        EXPECT_EQ(user.attentionUserName, "");
        EXPECT_EQ(user.attentionUserPhoto, "");
    }
}

}  // namespace
}  // namespace member_pages_test
}  // namespace mw
