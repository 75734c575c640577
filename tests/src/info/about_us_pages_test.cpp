/*
 * Walks through the "about us" pages by tapping: a menu of three pictures opens the company,
 * management and memorabilia pages, and two link rows at the foot of each lead to the other two.
 * The fixture pushes the menu onto a plain opener controller, and the tests pop back to the menu
 * between rounds, so each round starts from the same stack. Opened pages are read through top(),
 * and their rows through cellAt(). The expected frames are those of a screen 375 wide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "info/about_us_cell.h"
#include "info/about_us_vc.h"
#include "info/company_introduce_vc.h"
#include "info/company_news_cell.h"
#include "info/company_news_vc.h"
#include "info/introduce_text_cell.h"
#include "info/manager_cell.h"
#include "info/manager_introduce_vc.h"
#include "info/tap_label_cell.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace about_us_pages_test {
namespace {

class AboutUsPagesTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    AboutUsPagesTest() {
        kit::Application::shared().reset();
        // The plain root controller plays the screen that opened the menu, so the menu is the
        // second entry of the stack and not its root.
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        menu = kit::make<AboutUsVC>();
        navigation->pushViewController(menu, false);
        drain();
    }
    ~AboutUsPagesTest() override { kit::Application::shared().reset(); }

    // Null when the topmost controller is not an AboutPageVC; followLink() relies on this to
    // answer false.
    std::shared_ptr<AboutPageVC> top() const {
        return std::dynamic_pointer_cast<AboutPageVC>(navigation->topViewController());
    }
    // Scrolls and lays out before asking, so that the row has a cell to give. A cell of another
    // class comes back as null, so the callers' null checks also prove the row's type.
    template <class Cell>
    std::shared_ptr<Cell> cellAt(const std::shared_ptr<kit::TableView>& table, int row, int section = 0) {
        table->scrollToRowAtIndexPath({section, row}, kit::TableViewScrollPosition::None, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, row}));
    }
    // Taps the link label of the page's link row `row`.
    [[nodiscard]] bool followLink(int row) {
        auto page = top();
        auto link = page ? cellAt<TapLabelCell>(page->listView, row) : nullptr;
        // False covers a missing page, a row that is no link and a tap that did not land. True
        // says only that the label was tapped: which page opened, the caller must check.
        if (!link || !driver.tap(link->textL)) return false;
        advance(1);
        return true;
    }
    std::string shownTitle() const { return navigation->navigationBar()->displayedTitle(); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<AboutUsVC> menu;
    kit::testing::Driver driver;
};

TEST_F(AboutUsPagesTest, TheMenuShowsThreePicturesAndOpensTheirPages) {
    EXPECT_EQ(shownTitle(), "关于我们");
    auto& table = *menu->listView;
    ASSERT_EQ(table.numberOfSections(), 3);
    const std::vector<std::string> pictures{"About_us_1", "About_us_2", "About_us_3"};
    const std::vector<std::string> titles{"公司介绍", "高管介绍", "公司大事记"};
    // Picture and page title share the section's index: section 1 shows "About_us_2" and opens
    // "高管介绍".
    for (int section = 0; section < 3; ++section) {
        auto cell = cellAt<AboutUsCell>(menu->listView, 0, section);
        ASSERT_NE(cell, nullptr) << section;
        EXPECT_EQ(cell->bgImageV->image->name(), pictures[static_cast<std::size_t>(section)]);
        EXPECT_EQ(cell->bgImageV->frame(), kit::Rect(0, 0, 375, 170));
        EXPECT_EQ(cell->titleL->text(), "");
        EXPECT_EQ(table.rectForRowAtIndexPath({section, 0}).height(), 170);
        EXPECT_EQ(table.rectForHeaderInSection(section).height(), 14);
        auto header = table.headerViewForSection(section);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->backgroundColor, kit::Color::rgb(242, 242, 242));

        ASSERT_TRUE(driver.tapRow(menu->listView, 0, section));
        advance(1);
        auto page = top();
        ASSERT_NE(page, nullptr) << section;
        EXPECT_EQ(shownTitle(), titles[static_cast<std::size_t>(section)]);
        // The page must refer to the very menu that opened it; it does not own the menu, hence the
        // lock().
        EXPECT_EQ(page->aboutVC.lock(), menu);
        // Uncovers the menu again, whose list the next round taps.
        navigation->popViewController(false);
        drain();
    }
}

// Links push their page on top of the current one and replace nothing, so the stack grows with
// each. The back button must then drop all four pages at once, not just the topmost.
TEST_F(AboutUsPagesTest, LinksStackPagesAndOneBackReturnsToTheMenu) {
    ASSERT_TRUE(driver.tapRow(menu->listView, 0, 0));
    advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<CompanyIntroduceVC>(top()), nullptr);
    // Introduction rows: picture, text, "高管介绍", "公司大事记".
    ASSERT_TRUE(followLink(2));
    ASSERT_NE(std::dynamic_pointer_cast<ManagerIntroduceVC>(top()), nullptr);
    // Management rows: picture, five managers, "公司介绍", "公司大事记".
    ASSERT_TRUE(followLink(7));
    ASSERT_NE(std::dynamic_pointer_cast<CompanyNewsVC>(top()), nullptr);
    // Memorabilia rows: picture, three entries, "高管介绍", "公司介绍".
    ASSERT_TRUE(followLink(5));
    ASSERT_NE(std::dynamic_pointer_cast<CompanyIntroduceVC>(top()), nullptr);
    // This page was opened by a link and not by the menu, yet it must still know the menu.
    EXPECT_EQ(top()->aboutVC.lock(), menu);
    ASSERT_EQ(navigation->viewControllers().size(), 6u);  // the opener, the menu and four pages

    ASSERT_TRUE(driver.tap(top()->navigationItem()->leftBarButtonItem()->customView));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), menu);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(AboutUsPagesTest, EveryLinkRowOpensItsPage) {
    // The links are the last two rows of a page, so their index depends on what comes before them:
    // on the management page a picture and five managers fill rows 0 to 5, which puts the links at
    // 6 and 7 of 8 rows.
    const struct {
        int menuSection;
        int rows;
        int row;
        std::string text;
        std::string opens;
    } links[] = {
        {0, 4, 2, "高管介绍", "高管介绍"}, {0, 4, 3, "公司大事记", "公司大事记"},
        {1, 8, 6, "公司介绍", "公司介绍"}, {1, 8, 7, "公司大事记", "公司大事记"},
        {2, 6, 4, "高管介绍", "高管介绍"}, {2, 6, 5, "公司介绍", "公司介绍"},
    };
    for (const auto& link : links) {
        ASSERT_TRUE(driver.tapRow(menu->listView, 0, link.menuSection));
        advance(1);
        auto page = top();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->listView->numberOfRowsInSection(0), link.rows) << link.text;
        EXPECT_EQ(page->listView->rectForRowAtIndexPath({0, link.row}).height(), 110) << link.text;
        auto cell = cellAt<TapLabelCell>(page->listView, link.row);
        ASSERT_NE(cell, nullptr) << link.text;
        EXPECT_EQ(cell->textL->text(), link.text);
        ASSERT_TRUE(followLink(link.row)) << link.text;
        EXPECT_EQ(shownTitle(), link.opens);
        // Two pages lie above the menu by now, the one tapped in the menu and the one its link
        // opened, so a single pop would not reach it.
        navigation->popToViewController(menu, false);
        drain();
    }
}

// Covers the link rows as well: tapping such a row must leave the page where it is, because only a
// tap on the label textL follows the link.
TEST_F(AboutUsPagesTest, TappingAnythingButALinkLabelDoesNothing) {
    for (int section = 0; section < 3; ++section) {
        ASSERT_TRUE(driver.tapRow(menu->listView, 0, section));
        advance(1);
        auto page = top();
        const int rows = page->listView->numberOfRowsInSection(0);
        for (int row = 0; row < rows; ++row) {
            ASSERT_TRUE(driver.tapRow(page->listView, row)) << section << "/" << row;
            advance(1);
            EXPECT_EQ(top(), page) << section << "/" << row;
        }
        // The link row itself, away from its label, opens nothing either.
        auto link = cellAt<TapLabelCell>(page->listView, rows - 1);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(driver.tap(link->lineView));
        EXPECT_EQ(top(), page);
        navigation->popToViewController(menu, false);
        drain();
    }
}

// A row's height is its text's cellHeight(), plus a fixed amount for the other views in the
// manager and memorabilia rows. The expected values call the same functions on the cells' own
// texts, so they hold when a text changes.
TEST_F(AboutUsPagesTest, RowsAreAsHighAsTheirTexts) {
    ASSERT_TRUE(driver.tapRow(menu->listView, 0, 0));
    advance(1);
    auto introduction = std::dynamic_pointer_cast<CompanyIntroduceVC>(top());
    ASSERT_NE(introduction, nullptr);
    EXPECT_EQ(introduction->listView->rectForRowAtIndexPath({0, 0}).height(), 163);
    const double textHeight = IntroduceTextCell::cellHeight(introduction->contentStr);
    EXPECT_GT(textHeight, 100);  // a heading, paragraphs and empty lines
    EXPECT_EQ(introduction->listView->rectForRowAtIndexPath({0, 1}).height(), textHeight);
    auto text = cellAt<IntroduceTextCell>(introduction->listView, 1);
    ASSERT_NE(text, nullptr);
    // The label leaves 18 free on both sides: 375 - 2 * 18 = 339.
    EXPECT_EQ(text->introduceL->frame(), kit::Rect(18, 0, 339, textHeight));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this heading.
    EXPECT_EQ(text->introduceL->text().rfind("公司介绍\n\n", 0), 0u);
    EXPECT_NE(text->introduceL->text().find("\n\n公司价值观\n\n"), std::string::npos);
    navigation->popToViewController(menu, false);
    drain();

    ASSERT_TRUE(driver.tapRow(menu->listView, 0, 1));
    advance(1);
    auto managers = top();
    for (int row = 1; row <= 5; ++row) {
        auto cell = cellAt<ManagerCell>(managers->listView, row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->managerImageV->image->name(), "manager" + std::to_string(row));
        EXPECT_FALSE(cell->nameL->text().empty());
        EXPECT_FALSE(cell->positionL->text().empty());
        EXPECT_EQ(managers->listView->rectForRowAtIndexPath({0, row}).height(),
                  ManagerCell::cellHeight(cell->contentStr) + 125);
        // The name ends at 68 + 18 = 86, exactly where the position begins.
        EXPECT_EQ(cell->nameL->frame(), kit::Rect(130, 68, 222, 18));
        EXPECT_EQ(cell->positionL->frame(), kit::Rect(130, 86, 222, 18));
        // The text starts at 119, so the 125 added to the row's height leaves 6 below it.
        EXPECT_EQ(cell->contentL->frame().origin, (kit::Point{30, 119}));
    }
    navigation->popToViewController(menu, false);
    drain();

    ASSERT_TRUE(driver.tapRow(menu->listView, 0, 2));
    advance(1);
    auto timeline = top();
    const std::vector<std::string> dates{"2013年11月", "2015年2月", "2015年12月"};
    for (int row = 1; row <= 3; ++row) {
        auto cell = cellAt<CompanyNewsCell>(timeline->listView, row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->timeL->text(), dates[static_cast<std::size_t>(row - 1)]);
        const double own = CompanyNewsCell::cellHeight(cell->contentStr);
        // The row builds on the text's own height, not on the label's minimum: a text measuring 17
        // would get a label of 20 but a row of 17 + 188 = 205.
        EXPECT_EQ(timeline->listView->rectForRowAtIndexPath({0, row}).height(), own + 188) << row;
        // A text on one line still gets a 20-pt label; the picture sits 10 pt below it.
        EXPECT_EQ(cell->newsL->frame().height(), std::max(20.0, own)) << row;
        // The picture is centred, (375 - 140) / 2 = 117.5, and hangs from the label's bottom edge,
        // so it moves down with a longer text.
        EXPECT_EQ(cell->newsImageV->frame(), kit::Rect(117.5, cell->newsL->frame().maxY() + 10, 140, 108));
    }
    // Row 2 holds a text short enough for the 20-point minimum to take effect; this makes sure the
    // case really occurs.
    auto oneLine = cellAt<CompanyNewsCell>(timeline->listView, 2);
    EXPECT_LT(CompanyNewsCell::cellHeight(oneLine->contentStr), 20);
    EXPECT_EQ(oneLine->newsL->frame().height(), 20);
}

TEST_F(AboutUsPagesTest, TheLinkLabelAndItsLine) {
    ASSERT_TRUE(driver.tapRow(menu->listView, 0, 0));
    advance(1);
    auto link = cellAt<TapLabelCell>(top()->listView, 2);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->reuseIdentifier(), "str3");
    // Label and line are both centred, (375 - 120) / 2 = 127.5 and (375 - 35) / 2 = 170, and the
    // line lies 10 below the label: 66 + 20 + 10 = 96.
    EXPECT_EQ(link->textL->frame(), kit::Rect(127.5, 66, 120, 20));
    EXPECT_EQ(link->textL->textColor, kit::Color::rgb(51, 51, 51));
    EXPECT_EQ(link->lineView->frame(), kit::Rect(170, 96, 35, 1));
    EXPECT_EQ(link->lineView->backgroundColor, kit::Color::rgb(198, 197, 207));
    // A link without a page behind it does nothing.
    link->delegate.reset();
    // The tap still lands on the label, but without a delegate no page is opened and the
    // introduction stays on top.
    ASSERT_TRUE(driver.tap(link->textL));
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<CompanyIntroduceVC>(top()), nullptr);
}

}  // namespace
}  // namespace about_us_pages_test
}  // namespace mw
