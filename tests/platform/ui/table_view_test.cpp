/*
 * Takes a table of numbered rows through loading, scrolling, selection, headers, swipe deletion
 * and a one-row reload, then lays out single cells on their own. The model is both data source and
 * delegate; it logs requests, displays and selections and counts cells made and reused, so the
 * tests can check what the table asks as well as what it shows. Connecting the model loads
 * nothing: the first question put to the table, or a reload, does. Most expected numbers follow
 * from 44-point rows in a 220-point table.
 */
#include "kit/ui/table_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/text_metrics.h"

namespace table_view_test {
namespace {

using kit::IndexPath;
using kit::TableView;
using kit::TableViewCell;

// A list screen's model: rows of text per section, recording every question.
struct Model : kit::TableViewDataSource, kit::TableViewDelegate {
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(rows[section].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        // Logged before the check, so a request out of range is in the log as well.
        asked.push_back(path);
        // The model has only what it has: asking past it is the fault under test.
        EXPECT_LT(path.row, static_cast<int>(rows[path.section].size()));
        auto cell = table.dequeueReusableCell("row");
        // The two counters tell recycled cells from new ones: after scrolling a full screen from
        // the top, both stand at 5.
        if (cell) {
            ++reused;
        } else {
            cell = kit::make<TableViewCell>(kit::TableViewCellStyle::Default, "row");
            ++made;
        }
        cell->textLabel()->setText(rows[path.section][path.row]);
        return cell;
    }
    // Zero unless a test sets it, which lets the rows start at y 0.
    double heightForHeaderInSection(TableView&, int) override { return headerHeight; }
    std::shared_ptr<kit::View> viewForHeaderInSection(TableView&, int section) override {
        // A new view is returned for each request, so the log also tells how many header views
        // were handed out.
        headersAsked.push_back(section);
        return kit::make<kit::View>();
    }
    void willDisplayCell(TableView&, TableViewCell& cell, const IndexPath&) override {
        // Reads the label at the time of the call, so the log comes out right only if the table
        // calls this after the cell has been filled.
        displayed.push_back(cell.textLabel()->text());
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        events.push_back("select " + std::to_string(path.row));
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& path) override {
        events.push_back("deselect " + std::to_string(path.row));
    }
    // Row 0 refuses editing, which gives the swipe test a row that must not open.
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override { return path.row != 0; }
    void commitEditingStyle(TableView& table, kit::TableViewCellEditingStyle,
                            const IndexPath& path) override {
        // Erase first, then tell the table: the count it reads back has to agree with the one
        // deletion reported, here 19 after 20.
        rows[path.section].erase(rows[path.section].begin() + path.row);
        table.deleteRowsAtIndexPaths({path});
    }

    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) result.push_back("row " + std::to_string(i));
        return result;
    }

    // One section of 20 rows, 880 points high and thus four screens long.
    std::vector<std::vector<std::string>> rows{numbered(20)};
    double headerHeight = 0;
    std::vector<IndexPath> asked;
    std::vector<int> headersAsked;
    std::vector<std::string> displayed;
    std::vector<std::string> events;
    int made = 0;
    int reused = 0;
};

class TableViewTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        // Five 44-pt rows fit in 220 points.
        table->setDataSource(model);
        table->setDelegate(model);
    }
    // Drops the section number, so the result is clear only for a table with one section.
    std::vector<int> visibleRows() {
        std::vector<int> rows;
        for (const auto& path : table->indexPathsForVisibleRows()) rows.push_back(path.row);
        return rows;
    }
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::shared_ptr<TableView> table = kit::make<TableView>(kit::Rect(0, 0, 320, 220));
};

TEST_F(TableViewTest, OnlyTheVisibleRowsAreAskedFor) {
    table->reloadData();
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(model->asked.size(), 5u);
    EXPECT_EQ(model->displayed, (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", "row 4"}));
    EXPECT_EQ(table->contentSize(), (kit::Size{320, 20 * 44}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);

    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 4}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->frame(), kit::Rect(0, 176, 320, 44));
    // Row 5 exists but is off screen and row 99 does not exist; both give null, so null means no
    // more than that no cell is shown.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 99}), nullptr);

    // Half a row more shows row 5 as well (row 0 still shows its lower part).
    table->setContentOffset({0, 22});
    // The table now shows y 22 to 242. Row 0 ends at 44 and row 5 starts at 220, so both are
    // partly in view and six rows show.
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TableViewTest, CellsLeavingTheScreenAreReusedForRowsComingIn) {
    table->reloadData();
    // Kept as a set because the same cells may come back in another order.
    std::set<TableViewCell*> first;
    for (const auto& cell : table->visibleCells()) first.insert(cell.get());

    // All five rows leave at once. Their cells must be handed back before rows 5 to 9 are asked
    // for, or the model would have to make more than five.
    table->setContentOffset({0, 220});
    EXPECT_EQ(visibleRows(), (std::vector<int>{5, 6, 7, 8, 9}));
    std::set<TableViewCell*> second;
    for (const auto& cell : table->visibleCells()) second.insert(cell.get());
    EXPECT_EQ(first, second);
    EXPECT_EQ(model->made, 5);
    EXPECT_EQ(model->reused, 5);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5})->textLabel()->text(), "row 5");

    // A reload hands every visible cell back and takes them again.
    table->reloadData();
    EXPECT_EQ(model->made, 5);
    // An empty pool, with no new cell made, shows that the five cells went back and were all taken
    // out again.
    EXPECT_EQ(table->reusableCellCount("row"), 0u);
    // Cells leave the view tree when they leave the screen.
    for (const auto& child : table->subviews())
        EXPECT_TRUE(second.count(dynamic_cast<TableViewCell*>(child.get())));
}

TEST_F(TableViewTest, TheTableNeverAsksPastTheCountsOfTheLastReload) {
    table->reloadData();
    // The model grows behind the table's back; scrolling to the end stays within 20.
    model->rows[0] = Model::numbered(100);
    table->setContentOffset({0, 20 * 44 - 220});
    EXPECT_EQ(visibleRows(), (std::vector<int>{15, 16, 17, 18, 19}));
    // Offset 2200 lies far past the 880 points of content. It is not pulled back to the end, where
    // rows 15 to 19 would show, and the table asks for nothing there.
    table->setContentOffset({0, 50 * 44});
    EXPECT_TRUE(visibleRows().empty());
    for (const auto& path : model->asked) EXPECT_LT(path.row, 20);
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);

    // A reload takes the new counts.
    model->rows[0] = Model::numbered(3);
    // The offset is still the one far past the end, so the test returns to the top before it looks
    // for the three rows.
    table->reloadData();
    table->setContentOffset({0, 0});
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(table->contentSize().height, 3 * 44);
}

TEST_F(TableViewTest, ATableLoadsItselfWhenFirstAskedAndANewSourceIsReadAgain) {
    EXPECT_TRUE(model->asked.empty());
    // Asking for the section count loads the visible cells along with the counts, hence the five
    // requests.
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(model->asked.size(), 5u);

    auto other = std::make_shared<Model>();
    other->rows = {Model::numbered(2)};
    // No reload is called here: setting another source is enough for the next question to be
    // answered from it. The delegate stays the first model.
    table->setDataSource(other);
    EXPECT_EQ(table->visibleCells().size(), 2u);
}

TEST_F(TableViewTest, UserTapsReportTheDeselectionBeforeTheSelection) {
    // Nothing has been loaded yet, so the tap itself has to load the table before it can find row
    // 1.
    ASSERT_TRUE(table->tapRowAtIndexPath({0, 1}));
    ASSERT_TRUE(table->tapRowAtIndexPath({0, 3}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"select 1", "deselect 1", "select 3"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    // From code nothing is reported.
    table->deselectRowAtIndexPath({0, 3}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    // A selection made by code is lost in a reload like any other. The log still holding three
    // events covers this step, the reload and the deselection above.
    table->selectRowAtIndexPath(IndexPath{0, 2}, false);
    table->reloadData();
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(model->events.size(), 3u);

    // Rows off screen cannot be tapped, nor any row while selection is off.
    EXPECT_FALSE(table->tapRowAtIndexPath({0, 10}));
    // Row 0 is on screen, so the refusal comes from the switch and not from the row's place.
    table->allowsSelection = false;
    EXPECT_FALSE(table->tapRowAtIndexPath({0, 0}));
}

TEST_F(TableViewTest, HeadersAndTheTableHeaderTakeTheirPlaceAboveTheRows) {
    model->rows = {Model::numbered(3), Model::numbered(3), Model::numbered(3)};
    model->headerHeight = 30;
    auto banner = kit::make<kit::View>(kit::Rect(0, 0, 100, 50));
    table->setTableHeaderView(banner);
    table->reloadData();

    // The banner is stretched from 100 to the table's 320 points but keeps its height of 50. With
    // section 0's header of 30 the first row starts at 80.
    EXPECT_EQ(banner->frame(), kit::Rect(0, 0, 320, 50));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), kit::Rect(0, 80, 320, 44));
    EXPECT_EQ(table->rectForHeaderInSection(1), kit::Rect(0, 80 + 132, 320, 30));
    // Section 1's header starts at 212 and section 2's at 374: only two headers show.
    EXPECT_EQ(model->headersAsked, (std::vector<int>{0, 1}));
    // Just 8 points of this header are in view, from 212 to 220, and none of its section's rows;
    // that is enough for it to be asked for.
    ASSERT_TRUE(table->headerViewForSection(1));
    EXPECT_EQ(table->headerViewForSection(1)->frame(), kit::Rect(0, 212, 320, 30));
    // Each section takes 30 + 3 × 44 = 162 points, so the whole is 50 + 486 = 536.
    EXPECT_EQ(table->contentSize().height, 50 + 3 * (30 + 132));
}

TEST_F(TableViewTest, SwipeToDeleteAsksTheDataSource) {
    table->reloadData();
    kit::testing::Driver driver(table);
    // Refused through `canEditRowAtIndexPath`, before any deletion is offered.
    EXPECT_FALSE(driver.swipeRow(table, 0));
    ASSERT_TRUE(driver.swipeRow(table, 2)) << driver.lastRefusal();
    // Confirming leads to the model's `commitEditingStyle`, which erases the text and reports the
    // deletion; the old row 3 then moves up into row 2.
    ASSERT_TRUE(driver.confirmDelete(table)) << driver.lastRefusal();
    EXPECT_EQ(table->numberOfRowsInSection(0), 19);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "row 3");
}

TEST_F(TableViewTest, ReloadingOneRowAsksOnlyForThatRow) {
    table->reloadData();
    model->asked.clear();
    model->rows[0][1] = "changed";
    // Row 12 is off screen, so naming it is allowed but causes no request.
    table->reloadRowsAtIndexPaths({{0, 1}, {0, 12}});
    EXPECT_EQ(model->asked, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "changed");
}

}  // namespace
}  // namespace table_view_test

namespace table_view_test {
namespace {

// Fills its labels while still being constructed, when no shared_ptr to the cell can exist yet.
// The labels must therefore be there once the base constructor is done, and the test checks that
// they end up linked to the finished cell.
struct FormCell : kit::TableViewCell {
    FormCell() : TableViewCell(kit::TableViewCellStyle::Value1, "form") {
        textLabel()->setText("银行卡号");
        detailTextLabel()->setText("6222");
    }
};

TEST(TableViewCellTest, ACellFilledInItsConstructorShowsItsParts) {
    auto cell = kit::make<FormCell>();
    ASSERT_EQ(cell->contentView()->superview(), cell);
    EXPECT_EQ(cell->textLabel()->superview(), cell->contentView());
    // Value1, once laid out: the detail ("6222" at 17 pt, its width rounded up)
    // at the right edge, the title on the left.
    cell->layoutSubviews();
    // The cell was given no frame, so 320 × 44 is its own starting size. The detail ends 15 points
    // from the right: a width of 40, say, would put its left edge at 265.
    const double detail = std::ceil(kit::textWidth("6222", cell->detailTextLabel()->font()));
    EXPECT_EQ(cell->detailTextLabel()->frame(), kit::Rect(320 - 15 - detail, 0, detail, 44));
    EXPECT_EQ(cell->textLabel()->frame().x(), 15);
    cell->setSelected(true);
    // A cell about to serve another row must not bring the old row's selection along.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
}

// A standard label's text, face or lines changed after the cell is laid out
// lay the cell out again, whatever the order a screen sets them in.
TEST(TableViewCellTest, AStandardLabelChangedAfterLayoutTakesItsNewSize) {
    // One change to a label and the style that lays it out. `apply` is a plain function pointer,
    // so the lambdas given to it cannot capture anything.
    struct Change {
        const char* name;
        void (*apply)(kit::TableViewCell&);
        kit::TableViewCellStyle style;
    };
    const Change changes[] = {
        {"a longer detail",
         [](kit::TableViewCell& cell) { cell.detailTextLabel()->setText("6222 0000 1234"); },
         kit::TableViewCellStyle::Value1},
        {"a larger detail face",
         [](kit::TableViewCell& cell) { cell.detailTextLabel()->setFont(kit::Font::systemFont(24)); },
         kit::TableViewCellStyle::Value1},
        {"a title on two lines",
         [](kit::TableViewCell& cell) {
             // Two changes in a row; the height checked later has to reflect both the line break
             // and the raised line limit.
             cell.textLabel()->setText("first\nsecond");
             cell.textLabel()->setNumberOfLines(2);
         },
         kit::TableViewCellStyle::Subtitle},
    };
    for (const auto& change : changes) {
        auto cell = kit::make<kit::TableViewCell>(change.style, "row");
        cell->textLabel()->setText("银行卡号");
        cell->detailTextLabel()->setText("6222");
        // The frame is set before the change, so the labels already have a size to go stale. The
        // test does not call `layoutSubviews` itself: the cell has to notice the change.
        cell->setFrame(kit::Rect(0, 0, 320, 64));
        change.apply(*cell);
        // The Value1 cases change the detail, whose width decides where it starts; the Subtitle
        // case changes the title, whose second line shows in its height.
        const auto label =
            change.style == kit::TableViewCellStyle::Value1 ? cell->detailTextLabel() : cell->textLabel();
        // Measured after the change, so the frame is compared with the new size and a label left
        // at its old one fails.
        const kit::Size wanted = label->sizeThatFits({});
        if (change.style == kit::TableViewCellStyle::Value1) {
            EXPECT_EQ(label->frame().width(), wanted.width) << change.name;
        } else {
            EXPECT_EQ(label->frame().height(), wanted.height) << change.name;
        }
    }
}

}  // namespace
}  // namespace table_view_test
