/*
 * Checks a table that opens one fold of content under a tapped row, closes it again and runs its
 * actions around that. The screen plays data source and delegate: a selection builds new content,
 * switches scrolling off and calls openFold with actions that write to a log. Layout changes at
 * once when a fold opens or closes, while the actions run later, so tests check frames first, then
 * move the clock or drain and read the log. Each takeLog empties the log, leaving the next check
 * with newer entries alone.
 */
#include "kit/widgets/folding_table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/button.h"

namespace kit {
namespace folding_table_view_test {
namespace {

// A list of two sections of three rows (footers 10 high) whose rows open a
// 100-point fold when tapped, switching scrolling off until the fold has
// closed, as the screens do.
class Screen : public Object, public TableViewDataSource, public TableViewDelegate {
  public:
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(name(path));
        return cell;
    }
    // Makes new content at each selection, so a test that needs the earlier fold's view must copy
    // the pointer first. The table member must be set before this runs.
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        selected.push_back(name(path));
        content = make<View>(Rect(0, 0, 375, 100));
        auto button = make<Button>(Rect(10, 10, 100, 30));
        button->setTitle("查看", ControlState::Normal);
        button->addAction([this](Control&) { log.push_back("button"); }, ControlEvent::TouchUpInside);
        content->addSubview(button);
        table->scrollEnabled = false;
        // Copied because the actions run after this call, when the path reference may no longer be
        // valid.
        const std::string row = name(path);
        // The completion has to be kept until the fold closes; a weak pointer stops it from
        // keeping the table alive.
        std::weak_ptr<FoldingTableView> list = table;
        table->openFold(
            path, content, [this, row] { log.push_back("open " + row); },
            [this, row] { log.push_back("close " + row); },
            [this, row, list] {
                log.push_back("done " + row);
                if (auto shown = list.lock()) shown->scrollEnabled = true;
            });
    }
    static std::string name(const IndexPath& path) {
        return std::to_string(path.section) + "." + std::to_string(path.row);
    }

    std::shared_ptr<FoldingTableView> table;
    std::shared_ptr<View> content;
    std::vector<std::string> selected;
    std::vector<std::string> log;
};

class FoldingTableViewTest : public testing::TestCase {
  protected:
    // The footer height is set before the reload, so each section measures 3 * 44 + 10 = 142.
    void SetUp() override {
        screen->table = table;
        table->sectionFooterHeight = 10;
        table->setDataSource(screen);
        table->setDelegate(screen);
        root->addSubview(table);
        table->reloadData();
    }
    std::vector<std::string> takeLog() { return std::exchange(screen->log, {}); }

    std::shared_ptr<View> root = make<View>(Rect(0, 0, 375, 667));
    // Shorter than root, so the visible part ends at 500; the frames of the lower cover depend on
    // it.
    std::shared_ptr<FoldingTableView> table = make<FoldingTableView>(Rect(0, 0, 375, 500));
    std::shared_ptr<Screen> screen = make<Screen>();
    testing::Driver driver{root};
};

using Log = std::vector<std::string>;
// Taken from the table itself, so the waits follow its duration.
constexpr double kFold = FoldingTableView::kFoldDuration;

TEST_F(FoldingTableViewTest, OpensUnderTheRowAndEverythingAfterItSlidesDown) {
    // Rows are 44 high: section 0 holds rows at 0, 44, 88 and its footer at 132.
    ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 2}));
    EXPECT_EQ(table->foldIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(table->foldContentView(), screen->content);
    EXPECT_EQ(screen->content->superview(), table);
    // Row {0, 2} ends at 88 + 44 = 132, where the content begins. No time has passed yet: the
    // layout is final as soon as the fold opens.
    EXPECT_EQ(screen->content->frame(), Rect(0, 132, 375, 100));

    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), Rect(0, 88, 375, 44));
    EXPECT_EQ(table->rectForFooterInSection(0), Rect(0, 232, 375, 10));
    // The fold counts as part of its section: 132 of rows, 100 of fold and 10 of footer.
    EXPECT_EQ(table->rectForSection(0), Rect(0, 0, 375, 242));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), Rect(0, 242, 375, 44));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame(), Rect(0, 242, 375, 44));
    EXPECT_EQ(table->contentSize().height, 2 * (3 * 44 + 10) + 100);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 150}), std::nullopt);  // inside the fold
    EXPECT_EQ(table->dump()["fold"], (Json{{"indexPath", {0, 2}}, {"height", 100}}));

    // The open action waits for the fold to have opened.
    EXPECT_EQ(takeLog(), Log{});
    advance(kFold);
    EXPECT_EQ(takeLog(), Log{"open 0.2"});
    // Opening leaves scrolling off; the completion, which runs after closing, turns it on again.
    EXPECT_FALSE(table->scrollEnabled);
}

// A table whose rows hold their own controls keeps them and its other rows
// answering while a fold is open; the fold closes when another opens.
TEST_F(FoldingTableViewTest, WithoutClosingOnATouchOutsideTheOtherRowsAnswerTheirFirstTap) {
    // Set before the fold opens, which then puts up no covers over the other rows.
    table->closesOnTouchOutside = false;
    ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 1}));
    advance(kFold);
    takeLog();
    EXPECT_TRUE(table->foldCovers().empty());
    EXPECT_TRUE(driver.canTouch(*table->cellForRowAtIndexPath({1, 0})));
    // One tap does both jobs: it closes the open fold and selects the row, which opens its own.
    ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 0})) << driver.lastRefusal();
    EXPECT_EQ(screen->selected, (Log{"0.1", "0.0"}));
    EXPECT_EQ(table->foldIndexPath(), (IndexPath{0, 0}));
    EXPECT_TRUE(table->foldCovers().empty());
}

TEST_F(FoldingTableViewTest, ATouchOutsideOnlyClosesTheFoldThenCloseAndCompletionRun) {
    ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 1}));
    advance(kFold);
    takeLog();

    // The fold's content and its row take touches; the rest of the list is covered.
    EXPECT_TRUE(driver.tapButton("查看"));
    EXPECT_EQ(takeLog(), Log{"button"});
    std::string reason;
    EXPECT_FALSE(driver.canTouch(*table->cellForRowAtIndexPath({1, 0}), &reason));
    EXPECT_EQ(reason, "covered by a UIView");
    EXPECT_FALSE(driver.tapRow(table, IndexPath{0, 0}));
    const auto covers = table->foldCovers();
    ASSERT_EQ(covers.size(), 2u);
    // The covers leave a gap from 44 to 188: row {0, 1} takes 44 to 88 and its fold 88 to 188. The
    // lower cover ends at the visible edge, 500.
    EXPECT_EQ(covers[0]->frame(), Rect(0, 0, 375, 44));
    EXPECT_EQ(covers[1]->frame(), Rect(0, 188, 375, 500 - 188));
    driver.scroll(table, {0, 20});  // the covers keep to the visible part
    // With 20 to 520 now visible, the upper cover keeps just 44 - 20 = 24 of its height.
    EXPECT_EQ(table->foldCovers()[0]->frame(), Rect(0, 20, 375, 24));
    EXPECT_EQ(table->foldCovers()[1]->frame(), Rect(0, 188, 375, 520 - 188));

    ASSERT_TRUE(driver.tapOutsideFold(table));
    EXPECT_FALSE(table->isFoldOpen());
    EXPECT_EQ(screen->content->superview(), nullptr);
    EXPECT_TRUE(table->foldCovers().empty());
    // Back from 188 to 88 at once, although the close actions still wait for the animation time.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), Rect(0, 88, 375, 44));
    EXPECT_EQ(screen->selected, (Log{"0.1"}));  // the touch selected nothing
    EXPECT_EQ(takeLog(), Log{});
    advance(kFold);
    EXPECT_EQ(takeLog(), (Log{"close 0.1", "done 0.1"}));
    EXPECT_TRUE(table->scrollEnabled);
    // With no fold open there is no outside to touch.
    EXPECT_FALSE(driver.tapOutsideFold(table));
}

TEST_F(FoldingTableViewTest, WhenEachWayOfClosingRunsTheActions) {
    struct Case {
        const char* name;
        std::function<void()> close;
        double delay;  // from the close to its actions
    };
    const Case cases[] = {
        {"outside touch", [&] { EXPECT_TRUE(driver.tapOutsideFold(table)) << driver.lastRefusal(); }, kFold},
        {"close from code", [&] { table->closeFold(); }, kFold},
        {"close from code without animation", [&] { table->closeFold(false); }, 0},
        {"reload", [&] { table->reloadData(); }, 0},
        {"row deletion, which reloads",
         [&] {
             // The screen goes on reporting three rows per section, so the next case starts from
             // the same layout.
             table->deleteRowsAtIndexPaths({{1, 0}});
         },
         0},
        // The counts stay the same, so the table keeps its cells: the fold still closes.
        {"section reloaded in place", [&] { table->reloadSections({0}); }, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 0})) << c.name;
        // Lets the open action run and be taken from the log; otherwise it would turn up before
        // the close entries checked below.
        advance(kFold);
        takeLog();
        c.close();
        EXPECT_FALSE(table->isFoldOpen()) << c.name;
        EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).y(), 44) << c.name;
        // Runs the work already due without waiting out the fold's duration, which separates the
        // immediate cases from the animated ones.
        drain();
        if (c.delay > 0) {
            EXPECT_EQ(takeLog(), Log{}) << c.name;
            advance(c.delay);
        }
        EXPECT_EQ(takeLog(), (Log{"close 0.0", "done 0.0"})) << c.name;
    }
}

TEST_F(FoldingTableViewTest, OpeningAnotherFoldClosesTheOpenOneFirst) {
    ASSERT_TRUE(driver.tapRow(table, IndexPath{1, 1}));
    advance(kFold);
    takeLog();
    // Kept because the next tap replaces the screen's content.
    auto first = screen->content;

    // The fold's own row can be tapped: its screen opens it again with new content.
    ASSERT_TRUE(driver.tapRow(table, IndexPath{1, 1}));
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(table->foldContentView(), screen->content);
    EXPECT_EQ(table->foldIndexPath(), (IndexPath{1, 1}));
    drain();
    // The replaced fold's actions do not wait for the duration, while the new fold's open action
    // still does.
    EXPECT_EQ(takeLog(), (Log{"close 1.1", "done 1.1"}));
    advance(kFold);
    EXPECT_EQ(takeLog(), Log{"open 1.1"});

    // Another row opened from code: one fold at a time, the rows below it slide.
    screen->didSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_EQ(table->foldIndexPath(), (IndexPath{0, 0}));
    // Five rows and one footer lie above row {1, 2}, and the fold under {0, 0} adds 100, giving
    // 330.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}).y(), 44 * 5 + 10 + 100);
    advance(kFold);
    EXPECT_EQ(takeLog(), (Log{"close 1.1", "done 1.1", "open 0.0"}));
}

TEST_F(FoldingTableViewTest, AFoldClosedBeforeItOpenedRunsItsOpenActionFirstAndOnce) {
    ASSERT_TRUE(driver.tapRow(table, IndexPath{0, 2}));
    // Closes the fold while its open action is still pending.
    table->reloadData();
    drain();
    EXPECT_EQ(takeLog(), (Log{"open 0.2", "close 0.2", "done 0.2"}));
    advance(kFold);
    // The time at which the open action was first due passes without running it again.
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_TRUE(table->scrollEnabled);
}

TEST_F(FoldingTableViewTest, ARowBeyondTheCountsOpensNothing) {
    // Shared by the three actions, so a single one running would show, the completion included.
    bool ran = false;
    table->openFold(
        {0, 3}, make<View>(Rect(0, 0, 375, 50)), [&] { ran = true; }, [&] { ran = true; },
        [&] { ran = true; });
    // Sections are 0 and 1, so this misses by section where the call above misses by row. Its
    // actions are null.
    table->openFold({2, 0}, make<View>(Rect(0, 0, 375, 50)), nullptr, nullptr, nullptr);
    advance(kFold);
    EXPECT_FALSE(table->isFoldOpen());
    EXPECT_FALSE(ran);
    EXPECT_EQ(table->contentSize().height, 2 * (3 * 44 + 10));
}

}  // namespace
}  // namespace folding_table_view_test
}  // namespace kit
