/*
 * Drives the home page's list panel in its two kinds, quality and full, checking ticker strips,
 * header, rows and the bid detail that a tap opens. showPanel() hands a panel its screen, ticker
 * lines and rows, puts it on the window and lays it out. After that a test moves the clock with
 * advance(), calls drain() after a tap, and reads the strip's offset or the navigation stack. Rows
 * reach the table in a layout pass, not when they are handed over. Ticker lines, marks and ids are
 * parallel lists matched by position.
 */
#include "home/home_list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/full_investment_table_view_cell.h"
#include "home/investment_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "src/test_roles.h"

namespace mw {
namespace home_list_view_test {
namespace {

constexpr double kWidth = 375;
const kit::Color kBlue = kit::Color::rgb(0x43, 0x6e, 0xee);
const kit::Color kGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);

// Ticker lines as the server words them: the blue run is the user, the green
// run the amount.
HomeListView::Ticker tickerOf(int lines) {
    HomeListView::Ticker ticker;
    for (int i = 0; i < lines; ++i) {
        ticker.lines.push_back("用户1380000" + std::to_string(i) + "成功投资了个人消费周转借款，金额5000元");
        ticker.marks.insert(ticker.marks.end(), {10, 3});
        ticker.ids.push_back(std::to_string(2001 + i));
    }
    return ticker;
}

std::shared_ptr<Investment> bid(const std::string& id, const std::string& title, double progress) {
    auto row = kit::make<Investment>();
    row->borrowId = id;
    row->title = title;
    row->amount = 50000;
    row->rate = 12.5;
    row->time = "6";
    row->unitstr = "0";
    row->progress = progress;
    row->repayTypeStr = "按月等额本息";
    return row;
}

// Holds a root screen inside a navigation controller inside a key window, since opening a bid
// pushes onto that stack. The application roles are declared first, so they are in place before
// the constructor body builds the screens, and they outlive the members declared after them.
class HomeListViewTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    HomeListViewTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        screen = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(screen);
        // The app's bars are opaque: screens start below them.
        navigation->navigationBar()->translucent = false;
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~HomeListViewTest() override { kit::Application::shared().reset(); }

    // A panel on the screen, built with `lines` ticker lines of its kind.
    std::shared_ptr<HomeListView> showPanel(int type, int lines = 3,
                                            std::vector<std::shared_ptr<Investment>> rows = {}) {
        auto panel = kit::make<HomeListView>(kit::Rect(0, 0, kWidth, 400), type);
        panel->HomeNAV = screen;
        // Only the panel's own kind gets lines; the other ticker is built with 0 and stays empty.
        panel->addContentView(tickerOf(type == HomeListView::kQualityType ? lines : 0),
                              tickerOf(type == HomeListView::kFullType ? lines : 0));
        panel->fillTableWithObject(std::move(rows));
        screen->view()->addSubview(panel);
        window->layoutIfNeeded();
        return panel;
    }

    // scrollView1 belongs to the full kind and scrollView to the quality kind. Both exist in
    // either panel, but the header holds just the one of its kind.
    static std::shared_ptr<kit::ScrollView> strip(const HomeListView& panel) {
        return panel.type == HomeListView::kFullType ? panel.scrollView1 : panel.scrollView;
    }
    // The ticker line the strip shows.
    static int shownLine(const HomeListView& panel) {
        return static_cast<int>(strip(panel)->contentOffset().x / kWidth);
    }
    static std::shared_ptr<kit::Label> tickerLine(const HomeListView& panel, std::size_t line) {
        return std::dynamic_pointer_cast<kit::Label>(strip(panel)->subviews().at(line));
    }

    std::shared_ptr<BorrowingDetailsViewController> openedDetail() const {
        return std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    }

    // The bid detail asks for the bid when it opens.
    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<kit::ViewController> screen;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::Window> window;
};

// ---- The ticker strips

TEST_F(HomeListViewTest, StripsShowLinesOneAndTwoThenRestAndReturnAfterAsManyTicksAsLines) {
    struct Case {
        int type;
        int lines;
        std::vector<int> shownAfterEachTick;
    };
    const Case cases[] = {
        {HomeListView::kQualityType, 3, {1, 2, 0, 1, 2, 0}},
        {HomeListView::kQualityType, 5, {1, 2, 2, 2, 0, 1}},
        {HomeListView::kQualityType, 2, {1, 0, 1, 0}},
        {HomeListView::kQualityType, 1, {0, 0, 0}},
        {HomeListView::kQualityType, 0, {0, 0}},
        {HomeListView::kFullType, 3, {1, 2, 0, 1}},
        {HomeListView::kFullType, 4, {1, 2, 2, 0, 1}},
    };
    for (const auto& c : cases) {
        auto panel = showPanel(c.type, c.lines);
        const double interval = c.type == HomeListView::kFullType ? HomeListView::kFullTickerInterval
                                                                  : HomeListView::kQualityTickerInterval;
        std::vector<int> shown;
        for (std::size_t tick = 0; tick < c.shownAfterEachTick.size(); ++tick) {
            advance(interval);
            shown.push_back(shownLine(*panel));
        }
        EXPECT_EQ(shown, c.shownAfterEachTick) << "kind " << c.type << ", " << c.lines << " lines";
        // The screen's view also owns the panel. Taking it out lets it go at the end of this
        // round, so its timers do not run on into the next case.
        panel->removeFromSuperview();
    }
}

// Each strip has three lines, so the quality strip returns on its third tick, at 90 s. The full
// strip's first tick comes at 35 s, after the quality strip's at 30 s, which shows that the two
// keep separate intervals.
TEST_F(HomeListViewTest, QualityStripMovesEveryThirtySecondsAndFullStripEveryThirtyFive) {
    auto quality = showPanel(HomeListView::kQualityType);
    auto full = showPanel(HomeListView::kFullType);
    advance(29);
    EXPECT_EQ(shownLine(*quality), 0);
    advance(1);
    EXPECT_EQ(shownLine(*quality), 1);
    EXPECT_EQ(shownLine(*full), 0);
    advance(5);
    EXPECT_EQ(shownLine(*full), 1);
    advance(25);  // 60 s
    EXPECT_EQ(shownLine(*quality), 2);
    advance(30);  // 90 s
    EXPECT_EQ(shownLine(*quality), 0);
}

// Each panel counts its own ticks: a second panel of the same kind neither
// skips lines of the first nor is skipped by it.
TEST_F(HomeListViewTest, TwoPanelsOfOneKindPageTogether) {
    // No time passes between the two calls, so both panels tick at the same moments. A counter
    // shared by the kind would be raised twice per interval and put the strips on different lines.
    auto first = showPanel(HomeListView::kQualityType);
    auto second = showPanel(HomeListView::kQualityType);
    for (const int expected : {1, 2, 0}) {
        advance(HomeListView::kQualityTickerInterval);
        EXPECT_EQ(shownLine(*first), expected);
        EXPECT_EQ(shownLine(*second), expected);
    }
}

TEST_F(HomeListViewTest, APanelThatGoesAwayStopsItsStrips) {
    std::weak_ptr<HomeListView> gone;
    {
        auto panel = showPanel(HomeListView::kQualityType);
        gone = panel;
        // After this the local pointer is the last owner, so the panel dies at the closing brace,
        // provided its timers hold no strong reference to it.
        panel->removeFromSuperview();
    }
    EXPECT_TRUE(gone.expired());
    advance(HomeListView::kFullTickerInterval * 3);
    EXPECT_TRUE(gone.expired());
}

TEST_F(HomeListViewTest, TickerLinesColourTheUserBlueAndTheFigureGreenFromTheKindsOffset) {
    struct Case {
        int type;
        const char* line;
        std::vector<std::int64_t> marks;
        std::vector<std::size_t> blue;   // characters coloured blue
        std::vector<std::size_t> green;  // characters coloured green
    };
    // 30 characters: positions are easy to read off.
    const char* line = "abcdefghijklmnopqrstuvwxyz0123";
    // The blue run starts at 0 and is the first mark plus 2 long. The green run starts at the
    // first mark plus 20 for the quality kind or plus 8 for the full kind, and is the second mark
    // plus 1 long. Marks {2, 3} thus colour 0 to 3 blue, and 22 to 25 or 10 to 13 green. With {5,
    // 9} on a five-character line, green would start at 25, so none is left.
    const Case cases[] = {
        {HomeListView::kQualityType, line, {2, 3}, {0, 1, 2, 3}, {22, 23, 24, 25}},
        {HomeListView::kFullType, line, {2, 3}, {0, 1, 2, 3}, {10, 11, 12, 13}},
        // Characters outside the basic plane count as two, as the server counts them.
        {HomeListView::kFullType, "用户𠀋投资了5000元", {0, 1}, {0, 1}, {8, 9}},
        // Runs reaching past the end stop at it.
        {HomeListView::kQualityType, "用户投资了", {5, 9}, {0, 1, 2, 3, 4}, {}},
        {HomeListView::kFullType, "用户A投资了5000元", {1, 20}, {0, 1, 2}, {9, 10}},
        // A line without its two marks shows uncoloured.
        {HomeListView::kFullType, line, {2}, {}, {}},
    };
    for (const auto& c : cases) {
        HomeListView::Ticker ticker{{c.line}, c.marks, {"2001"}};
        auto panel = kit::make<HomeListView>(kit::Rect(0, 0, kWidth, 400), c.type);
        // The same ticker goes in for both kinds, so the strip under test has the line whichever
        // kind the panel is. The labels are built here, without a window or a layout pass.
        panel->addContentView(ticker, ticker);
        const auto label = tickerLine(*panel, 0);
        ASSERT_TRUE(label->attributedText().has_value());
        const kit::AttributedString& text = *label->attributedText();
        std::vector<std::size_t> blue;
        std::vector<std::size_t> green;
        for (std::size_t i = 0; i < text.length(); ++i) {
            if (text.colorAt(i) == kBlue) blue.push_back(i);
            if (text.colorAt(i) == kGreen) green.push_back(i);
            EXPECT_EQ(text.fontAt(i), kit::Font::systemFont(13)) << c.line << " at " << i;
        }
        EXPECT_EQ(blue, c.blue) << c.line;
        EXPECT_EQ(green, c.green) << c.line;
        EXPECT_EQ(text.string(), c.line);
    }
}

// ---- The header

TEST_F(HomeListViewTest, HeaderShowsItsKindsBadgeTitleAndOnlyItsKindsTicker) {
    struct Case {
        int type;
        std::vector<std::string> badge;
        const char* title;
    };
    const Case cases[] = {
        {HomeListView::kQualityType, {"优质", "借款标"}, "TA在借款"},
        {HomeListView::kFullType, {"最新", "满标"}, "TA在理财"},
    };
    for (const auto& c : cases) {
        auto panel = kit::make<HomeListView>(kit::Rect(0, 0, kWidth, 400), c.type);
        // Different line counts, 3 and 2, let the subview count below tell whose lines the strip
        // holds.
        panel->addContentView(tickerOf(3), tickerOf(2));
        panel->layoutIfNeeded();
        const auto header = panel->headerView1;
        ASSERT_EQ(panel->contentTableView->tableHeaderView(), header);
        EXPECT_EQ(header->frame(), kit::Rect(0, 0, kWidth, HomeListView::kHeaderHeight));
        EXPECT_EQ(header->title->text(), c.title);
        EXPECT_EQ(header->title->frame(), kit::Rect(75, 2, kWidth - 10, 15));
        const kit::testing::Driver driver(header);
        for (const auto& word : c.badge) {
            const auto label = driver.findByText(word);
            ASSERT_NE(label, nullptr) << word;
            EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(label)->textColor, kit::Color::whiteColor());
        }
        // The strip of the panel's kind, with that kind's lines; the other kind shows nowhere.
        const auto shown = strip(*panel);
        EXPECT_EQ(shown->superview(), header);
        EXPECT_EQ(shown->frame(), kit::Rect(0, 15, kWidth, 40));
        EXPECT_EQ(shown->subviews().size(), c.type == HomeListView::kQualityType ? 3u : 2u);
        const auto other = c.type == HomeListView::kQualityType ? panel->scrollView1 : panel->scrollView;
        // The other strip still exists as an object; having no superview is what keeps it off the
        // screen.
        EXPECT_EQ(other->superview(), nullptr);
        EXPECT_EQ(c.type == HomeListView::kQualityType ? panel->qualityNum() : panel->fullNum(),
                  static_cast<std::int64_t>(shown->subviews().size()));
        // Line i sits on page i.
        EXPECT_EQ(tickerLine(*panel, 1)->frame(), kit::Rect(kWidth + 75, 2, kWidth - 90, 35));
        EXPECT_EQ(tickerLine(*panel, 1)->tag, 1);
    }
}

// ---- Opening bids

TEST_F(HomeListViewTest, ATickerLineOpensItsBidsDetail) {
    struct Case {
        int type;
        bool animated;
    };
    // The kinds differ in how they push: a quality line opens its bid without animation, a full
    // line with it.
    for (const Case c : {Case{HomeListView::kQualityType, false}, Case{HomeListView::kFullType, true}}) {
        auto panel = showPanel(c.type);
        // The longer interval serves both kinds: the quality strip ticks once at 30 s and not
        // again before 60 s.
        advance(HomeListView::kFullTickerInterval);  // every strip on line 1
        ASSERT_EQ(shownLine(*panel), 1);
        kit::testing::Driver driver;
        ASSERT_TRUE(driver.tap(tickerLine(*panel, 1))) << c.type;
        drain();
        const auto detail = openedDetail();
        ASSERT_NE(detail, nullptr) << c.type;
        EXPECT_EQ(detail->borrowID, "2002");
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
        EXPECT_EQ(navigation->lastOperationAnimated(), c.animated);
        // Back to the root screen, so that the next case cannot find this detail still on top and
        // pass on it.
        navigation->popToRootViewController(false);
        advance(1);
        panel->removeFromSuperview();
    }
}

TEST_F(HomeListViewTest, ATickerLineWithoutABidIdOpensNothing) {
    HomeListView::Ticker ticker = tickerOf(2);
    ticker.ids.resize(1);
    auto panel = kit::make<HomeListView>(kit::Rect(0, 0, kWidth, 400), HomeListView::kQualityType);
    panel->HomeNAV = screen;
    panel->addContentView(ticker, {});
    screen->view()->addSubview(panel);
    advance(HomeListView::kQualityTickerInterval);
    kit::testing::Driver driver;
    // The tap itself must land, otherwise the unchanged top screen would prove nothing.
    EXPECT_TRUE(driver.tap(tickerLine(*panel, 1)));
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
}

// ---- The rows

TEST_F(HomeListViewTest, RowsUseTheKindsCellAndOpenTheirBidUnlessTheyStandForNoData) {
    auto quality = showPanel(HomeListView::kQualityType, 3,
                             {bid("2001", "个人消费周转借款", 45.5), bid("0", "无数据", 0)});
    const auto table = quality->contentTableView;
    EXPECT_FALSE(table->scrollEnabled);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), HomeListView::kRowHeight);
    const auto row = std::dynamic_pointer_cast<InvestmentTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel->text(), "个人消费周转借款");
    EXPECT_EQ(row->progressLabel->text(), "45%");
    EXPECT_TRUE(row->calculatorView->hidden);
    EXPECT_EQ(row->separatorInset.left, 14);
    EXPECT_EQ(row->separatorInset.right, 14);

    kit::testing::Driver driver;
    // The no-data row, id "0", goes first, while the root screen is on top, so a detail opened by
    // mistake would show at once. Its selection must be cleared as well, so the row does not stay
    // selected.
    ASSERT_TRUE(driver.tapRow(table, 1));
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());

    ASSERT_TRUE(driver.tapRow(table, 0));
    drain();
    const auto detail = openedDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2001");
    EXPECT_FALSE(navigation->lastOperationAnimated());
    navigation->popToRootViewController(false);
    advance(1);

    auto full = showPanel(HomeListView::kFullType, 3, {bid("2002", "小微企业经营贷款第18期", 100)});
    const auto fullRow = std::dynamic_pointer_cast<FullInvestmentTableViewCell>(
        full->contentTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(fullRow, nullptr);
    EXPECT_EQ(fullRow->amountLabel->text(), "¥50000.0");
}

TEST_F(HomeListViewTest, EveryLayoutPassShowsTheRowsHandedOverSince) {
    auto panel = showPanel(HomeListView::kFullType, 1, {bid("2001", "个人消费周转借款", 100)});
    ASSERT_EQ(panel->contentTableView->numberOfRowsInSection(0), 1);
    panel->fillTableWithObject({bid("2002", "A", 100), bid("2003", "B", 100), bid("2004", "C", 100)});
    // Still the old count: the new rows wait in the panel until a layout pass.
    EXPECT_EQ(panel->contentTableView->numberOfRowsInSection(0), 1);
    panel->setNeedsLayout();
    window->layoutIfNeeded();
    // Three and not four, as the new rows replace the earlier one instead of joining it.
    EXPECT_EQ(panel->contentTableView->numberOfRowsInSection(0), 3);
    const auto last = std::dynamic_pointer_cast<FullInvestmentTableViewCell>(
        panel->contentTableView->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->titleLabel->text(), "C");
}

}  // namespace
}  // namespace home_list_view_test
}  // namespace mw
