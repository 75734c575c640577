/*
 * Walks through the help centre's three levels with scripted replies: columns (OPT 74), the titles
 * in a column (75) and an article (76). Tapping a row passes its id on to the next level's
 * request. The columns ask again whenever they reappear, while the titles ask once when they are
 * set up, and several tests rest on that difference. Replies that are empty, refused, malformed or
 * cancelled are checked for what they leave in the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "info/more_help_detail_view_controller.h"
#include "info/more_help_second_view_controller.h"
#include "info/more_help_view_controller.h"
#include "info_page_fixture.h"
#include "kit/net/reachability.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/table_view_cell.h"

namespace mw {
namespace help_centre_test {
namespace {

using Json = kit::Json;

class HelpCentreTest : public testing::InfoPageTest {
  protected:
    // Shows the columns with three entries. The ids mix numbers and a string, as both forms must
    // be accepted.
    void open() {
        push(columns);
        answer("74", {{"error", "-1"},
                      {"list", Json::array({{{"name", "新手入门"}, {"id", 11}},
                                            {{"name", "充值提现"}, {"id", "12"}},
                                            {{"name", "投资理财"}, {"id", 13}}})}});
    }
    // A missing cell reads as "(none)", which keeps it apart from a cell with empty text. The
    // arguments are section then row, the reverse of forRow.
    std::string cellText(const std::shared_ptr<kit::TableView>& table, int section, int row) {
        auto cell = table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section));
        return cell ? cell->textLabel()->text() : std::string("(none)");
    }
    std::shared_ptr<kit::ViewController> top() const { return navigation->topViewController(); }

    std::shared_ptr<MoreHelpViewController> columns = kit::make<MoreHelpViewController>();
};

TEST_F(HelpCentreTest, ColumnsTitlesAndArticleEachAskTheServerOnce) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "帮助中心");
    // Each column is a section with one row, so three columns make three sections. The titles on
    // the next level are rows of a single section instead.
    EXPECT_EQ(columns->helpTableView->numberOfSections(), 3);
    EXPECT_EQ(cellText(columns->helpTableView, 1, 0), "充值提现");
    EXPECT_TRUE(columns->helpTableView->scrollEnabled);
    EXPECT_EQ(columns->helpTableView->frame().height(), 280);

    // A column's titles: asked for by its id as the reply gave it, titled like the first level.
    ASSERT_TRUE(driver.tapRow(columns->helpTableView, kit::IndexPath::forRow(0, 2)));
    drain();
    auto titles = std::dynamic_pointer_cast<MoreHelpSecondViewController>(top());
    ASSERT_TRUE(titles);
    // Section 2 is the third column. Its id came as the number 13 and goes out as the string "13".
    EXPECT_EQ(sent().back(), (Params{{"OPT", "75"}, {"body", ""}, {"id", "13"}}));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "帮助中心");
    answer("75", {{"error", "-1"},
                  {"list", Json::array({{{"title", "如何投标"}, {"id", 301}},
                                        {{"title", "收益计算"}, {"id", 302}}})}});
    EXPECT_EQ(titles->helpTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(cellText(titles->helpTableView, 0, 1), "收益计算");

    ASSERT_TRUE(driver.tapRow(titles->helpTableView, kit::IndexPath::forRow(1, 0)));
    drain();
    auto article = std::dynamic_pointer_cast<MoreHelpDetailViewController>(top());
    ASSERT_TRUE(article);
    // Row 1 is the second title, whose id is 302.
    EXPECT_EQ(sent().back(), (Params{{"OPT", "76"}, {"body", ""}, {"id", "302"}}));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "帮助中心");
    answer("76", {{"error", "-1"}, {"content", "<p>年化收益按日计息。</p>"}});
    EXPECT_EQ(article->webView->htmlString(), std::optional<std::string>("<p>年化收益按日计息。</p>"));

    // Back to the titles: no new request; back to the columns: asked again.
    const std::size_t before = sent().size();
    pop();
    // The titles keep the list they have when the article is popped.
    EXPECT_EQ(sent().size(), before);
    pop();
    EXPECT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().at("OPT"), "74");
}

// More columns than the table's 280 points hold: a drag brings the last
// into sight and a tap opens it.
TEST_F(HelpCentreTest, ColumnsBelowTheTableAreReachedByADrag) {
    push(columns);
    Json list = Json::array();
    // Column n gets the id 100 + n, so the tenth sits in section 9 and must be asked for as "110".
    for (int column = 1; column <= 10; ++column)
        list.push_back({{"name", "栏目" + std::to_string(column)}, {"id", 100 + column}});
    answer("74", {{"error", "-1"}, {"list", list}});
    const auto table = columns->helpTableView;
    table->layoutIfNeeded();
    const kit::Rect last = table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 9));
    // Confirms that the last row really starts out below the visible part. Without this the drag
    // would prove nothing.
    ASSERT_GT(last.maxY(), table->bounds().height());

    ASSERT_TRUE(driver.drag(table, {0, last.maxY()}));
    // The bottom of the visible part is the offset plus the table's height, and it must reach the
    // end of the last row.
    EXPECT_GE(table->contentOffset().y + table->bounds().height(), last.maxY());
    EXPECT_EQ(cellText(table, 9, 0), "栏目10");
    ASSERT_TRUE(driver.tapRow(table, kit::IndexPath::forRow(0, 9)));
    drain();
    ASSERT_TRUE(std::dynamic_pointer_cast<MoreHelpSecondViewController>(top()));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "75"}, {"body", ""}, {"id", "110"}}));
}

TEST_F(HelpCentreTest, TheArticleBackItemPopsOnlyForItsOwnTag) {
    open();
    auto article = kit::make<MoreHelpDetailViewController>();
    article->initWithName("如何投标", "301");
    push(article);
    // An item of no bar: no tap sends it, so the action is called directly.
    const auto other = kit::make<kit::BarButtonItem>();
    // This item does not carry the back item's tag, so the article must stay on top.
    article->backClick(*other);
    EXPECT_EQ(top(), article);
    // The bar's own left item goes through the same action and does pop.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(top(), columns);
}

TEST_F(HelpCentreTest, BadAndRefusedRepliesKeepOrEmptyTheList) {
    open();
    // An empty array, a null, a string and no list at all are successful replies that each clear
    // the table.
    const Json empties[] = {
        {{"error", "-1"}, {"list", Json::array()}},
        {{"error", "-1"}, {"list", nullptr}},
        {{"error", "-1"}, {"list", "none"}},
        {{"error", "-1"}},
    };
    for (const auto& reply : empties) {
        open();
        push(kit::make<kit::ViewController>());
        pop();
        answer("74", reply);
        EXPECT_EQ(columns->helpTableView->numberOfSections(), 0) << reply.dump();
        pop();
    }
    open();
    push(kit::make<kit::ViewController>());
    pop();
    answer("74", refused("帮助中心维护中"));
    EXPECT_EQ(bannerText(), "帮助中心维护中");
    // Unlike an empty list, a refusal leaves the three columns of the last good reply.
    EXPECT_EQ(columns->helpTableView->numberOfSections(), 3);

    // A column whose members are null still shows, with empty text and id.
    push(kit::make<kit::ViewController>());
    pop();
    answer("74", {{"error", "-1"}, {"list", Json::array({{{"name", nullptr}, {"id", nullptr}}})}});
    EXPECT_EQ(cellText(columns->helpTableView, 0, 0), "");
    ASSERT_TRUE(driver.tapRow(columns->helpTableView, kit::IndexPath::forRow(0, 0)));
    drain();
    // The null id is sent as an empty string and not left out. at() would throw if the key were
    // missing.
    EXPECT_EQ(sent().back().at("id"), "");
}

TEST_F(HelpCentreTest, NoNetworkShowsTheMessageOnEveryLevel) {
    kit::Reachability::setNetworkAvailable(false);
    push(columns);
    EXPECT_EQ(bannerText(), "无可用网络");
    // Dismissed between levels, so each message is known to come from the level just tried.
    kit::Banner::shared()->dismiss();
    auto titles = kit::make<MoreHelpSecondViewController>();
    // Nothing is pushed here, so the message shows that the titles ask as soon as they get their
    // name and id, not when they appear. The article below does the same.
    titles->initWithName("新手入门", "11");
    EXPECT_EQ(bannerText(), "无可用网络");
    kit::Banner::shared()->dismiss();
    auto article = kit::make<MoreHelpDetailViewController>();
    article->initWithName("如何投标", "301");
    EXPECT_EQ(bannerText(), "无可用网络");
    // The network is checked before a request is made, so none of the three levels reaches the
    // transport.
    EXPECT_TRUE(sent().empty());
}

TEST_F(HelpCentreTest, LeavingTheTitlesBeforeTheReplyLeavesThemEmpty) {
    open();
    ASSERT_TRUE(driver.tapRow(columns->helpTableView, kit::IndexPath::forRow(0, 0)));
    drain();
    auto titles = std::dynamic_pointer_cast<MoreHelpSecondViewController>(top());
    ASSERT_TRUE(titles);
    push(kit::make<kit::ViewController>());
    // Covering the titles is enough to cancel their request. They need not be popped.
    EXPECT_TRUE(wasCancelled("75"));
    pop();
    // Coming back does not ask again, so the list stays empty, and the cancelled request shows no
    // message.
    EXPECT_EQ(titles->helpTableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace help_centre_test
}  // namespace mw
