/*
 * Checks a table whose rows open to show sub-rows, with one panel serving as data source, delegate
 * and expandable delegate. The fixture wires the panel to the table and reloads it; the tests then
 * tap through the driver and compare the table's answers with what the panel recorded. Two kinds
 * of index path meet here: group paths, which count group rows alone, and table paths, which count
 * open sub-rows too. tableIndexPath turns the first into the second. Changes to the panel's public
 * counts reach the table at its next reload.
 */
#include "kit/widgets/expandable_table_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/widgets/expandable_table_view_cell.h"

namespace kit {
namespace expandable_table_view_test {
namespace {

// A filter panel: sections 0 and 1 hold one group row each, section 2 two;
// section 3 a plain row and section 4 a row of the expandable kind that is
// not marked expandable.
class Panel : public Object,
              public TableViewDataSource,
              public TableViewDelegate,
              public ExpandableTableViewDelegate {
  public:
    int numberOfSectionsInTableView(TableView&) override { return 5; }
    int numberOfRowsInSection(TableView&, int section) override {
        return section == 2 ? groupsInSection2 : 1;
    }
    // The path is a group path, so open sub-rows do not shift it: the cell listed at table path
    // {2, 4} is asked for here as {2, 1}.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        // One identifier per section keeps section 3's plain cells out of the pools that
        // expandable cells are drawn from.
        const std::string identifier = "cellid" + std::to_string(path.section);
        if (path.section == 3) {
            auto cell = tableView.dequeueReusableCell(identifier);
            return cell ? cell : make<TableViewCell>(TableViewCellStyle::Default, identifier);
        }
        auto cell =
            std::dynamic_pointer_cast<ExpandableTableViewCell>(tableView.dequeueReusableCell(identifier));
        if (!cell) cell = make<ExpandableTableViewCell>(TableViewCellStyle::Default, identifier);
        // Section 4 gets the expandable class with the mark off, so a tap there is reported as a
        // row instead of opening anything.
        cell->expandable = path.section < 3;
        cell->textLabel()->setText("group " + name(path, 0));
        return cell;
    }
    // Gives a height unlike those the tests expect and counts the call, so a table that asked for
    // it would be noticed.
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override {
        ++heightQuestions;
        return 10;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        heard.push_back("row " + name(path, 0));
    }

    // Counting per group path lets a test tell that a closed row was not asked. A path missing
    // from subRows reads as 0, because the map's operator[] adds it.
    int numberOfSubRowsAtIndexPath(ExpandableTableView&, const IndexPath& path) override {
        ++countQuestions[path];
        return subRows[path];
    }
    std::shared_ptr<TableViewCell> cellForSubRowAtIndexPath(ExpandableTableView& tableView,
                                                            const IndexPath& path, int subRow) override {
        // Sub-rows count from 1. Each option has its own identifier, so a reused cell comes back
        // for the same option.
        const std::string identifier = "Cell" + name(path, subRow);
        auto cell = tableView.dequeueReusableCell(identifier);
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, identifier);
        cell->textLabel()->setText("option " + name(path, subRow));
        return cell;
    }
    void didSelectSubRowAtIndexPath(ExpandableTableView&, const IndexPath& path, int subRow) override {
        heard.push_back("option " + name(path, subRow));
    }

    // Joins the numbers without a separator, sub-row 0 standing for the group row itself: {2, 1}
    // with 2 gives "212". Names stay distinct while each number has one digit.
    static std::string name(const IndexPath& path, int subRow) {
        return std::to_string(path.section) + std::to_string(path.row) + std::to_string(subRow);
    }

    int groupsInSection2 = 2;
    std::map<IndexPath, int> subRows{{{0, 0}, 4}, {{1, 0}, 5}, {{2, 0}, 3}, {{2, 1}, 2}};
    std::map<IndexPath, int> countQuestions;
    int heightQuestions = 0;
    std::vector<std::string> heard;
};

class ExpandableTableViewTest : public testing::TestCase {
  protected:
    // The panel must be in place before the reload, since that is when the table takes its counts.
    void SetUp() override {
        table->setDataSource(panel);
        table->setDelegate(panel);
        table->setExpandableDelegate(panel);
        root->addSubview(table);
        table->reloadData();
    }
    // Takes a table path, unlike groupCell, which takes a group path.
    std::string textAt(const IndexPath& tablePath) {
        auto cell = table->cellForRowAtIndexPath(tablePath);
        return cell ? cell->textLabel()->text() : "(none)";
    }
    // The group row must exist, because the optional is dereferenced unchecked. A cell of the
    // plain kind comes back as null from the cast.
    std::shared_ptr<ExpandableTableViewCell> groupCell(const IndexPath& path) {
        return std::dynamic_pointer_cast<ExpandableTableViewCell>(
            table->cellForRowAtIndexPath(*table->tableIndexPath(path)));
    }

    std::shared_ptr<View> root = make<View>(Rect(0, 0, 375, 667));
    std::shared_ptr<ExpandableTableView> table = make<ExpandableTableView>(Rect(0, 0, 375, 667));
    std::shared_ptr<Panel> panel = make<Panel>();
    // Declared after root, as members are initialised in declaration order and the driver is built
    // from root.
    testing::Driver driver{root};
};

using Heard = std::vector<std::string>;

TEST_F(ExpandableTableViewTest, AGroupRowTapOpensAndClosesItsSubRowsAndReportsNothing) {
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_TRUE(panel->countQuestions.empty());  // closed rows are not asked

    ASSERT_TRUE(driver.tapExpandableRow(table, {1, 0}));
    EXPECT_TRUE(table->isExpanded({1, 0}));
    EXPECT_TRUE(groupCell({1, 0})->isExpanded());
    // The group row itself plus its five sub-rows.
    EXPECT_EQ(table->numberOfRowsInSection(1), 6);
    EXPECT_EQ(table->tableIndexPath({1, 0}, 3), (IndexPath{1, 3}));
    EXPECT_EQ(textAt({1, 3}), "option 103");
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 5})->reuseIdentifier(), "Cell105");
    // Rows after the section moved down by the five sub-rows.
    EXPECT_EQ(table->rectForRowAtIndexPath(*table->tableIndexPath({2, 0})).y(), (2 + 5) * 44);
    EXPECT_EQ(table->dump()["expandedRows"], Json::array({Json::array({1, 0})}));
    EXPECT_EQ(groupCell({1, 0})->dump()["expanded"], true);

    ASSERT_TRUE(driver.tapExpandableRow(table, {1, 0}));
    EXPECT_FALSE(table->isExpanded({1, 0}));
    EXPECT_FALSE(groupCell({1, 0})->isExpanded());
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    // A closed group has no table path for its sub-rows, and the driver likewise finds nothing to
    // tap.
    EXPECT_EQ(table->tableIndexPath({1, 0}, 1), std::nullopt);
    EXPECT_FALSE(driver.tapSubRow(table, {1, 0}, 1));
    EXPECT_EQ(panel->heard, Heard{});
}

TEST_F(ExpandableTableViewTest, SubRowTapsAndRowsThatDoNotExpandReport) {
    ASSERT_TRUE(driver.tapExpandableRow(table, {2, 0}));
    // The group path still names this row although the three options opened above it have moved it
    // to table row 4.
    ASSERT_TRUE(driver.tapExpandableRow(table, {2, 1}));
    // Section 2 now lists: group 20, its 3 options, group 21, its 2 options.
    EXPECT_EQ(table->numberOfRowsInSection(2), 7);
    EXPECT_EQ(textAt({2, 4}), "group 210");
    EXPECT_EQ(textAt({2, 6}), "option 212");
    // Group 21 sits at table row 4, so its second option is at 4 + 2 = 6.
    EXPECT_EQ(table->tableIndexPath({2, 1}, 2), (IndexPath{2, 6}));
    EXPECT_EQ(table->tableIndexPath({2, 1}, 3), std::nullopt);

    EXPECT_TRUE(driver.tapSubRow(table, {2, 1}, 2));
    EXPECT_TRUE(driver.tapSubRow(table, {2, 0}, 1));
    // True means that the tap landed, not that a row opened: these two taps reach the panel as
    // ordinary selections.
    EXPECT_TRUE(driver.tapExpandableRow(table, {3, 0}));  // a plain cell
    EXPECT_TRUE(driver.tapExpandableRow(table, {4, 0}));  // the expandable kind, not marked
    EXPECT_FALSE(table->isExpanded({4, 0}));
    EXPECT_EQ(panel->heard, (Heard{"option 212", "option 201", "row 300", "row 400"}));

    // Sub-row 0 is the group row, 3 is past the two options, and section 5 is past the last
    // section, 4.
    EXPECT_FALSE(driver.tapSubRow(table, {2, 1}, 0));
    EXPECT_FALSE(driver.tapSubRow(table, {2, 1}, 3));
    EXPECT_FALSE(driver.tapExpandableRow(table, {5, 0}));
}

TEST_F(ExpandableTableViewTest, SubRowCountsAreTakenAtEachReloadAndOpenRowsStayOpen) {
    ASSERT_TRUE(driver.tapExpandableRow(table, {0, 0}));
    ASSERT_TRUE(driver.tapExpandableRow(table, {2, 1}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);

    // The model changes: the table keeps the counts it took until it reloads.
    panel->subRows[{0, 0}] = 2;
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // Group {0, 0} stays open across the reload but its count is asked anew: one group row and two
    // options make 3.
    table->reloadData();
    EXPECT_TRUE(table->isExpanded({0, 0}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(textAt({0, 2}), "option 002");
    EXPECT_EQ(table->tableIndexPath({0, 0}, 3), std::nullopt);
    // Row {1, 0} has stayed closed, so not even a reload asked for its count.
    EXPECT_EQ(panel->countQuestions.count({1, 0}), 0u);

    // A row that goes away forgets that it was open.
    panel->groupsInSection2 = 1;
    // This reload in between matters: the table has to see the shorter section to drop {2, 1}.
    // Going straight back to two groups would look like no change.
    table->reloadData();
    panel->groupsInSection2 = 2;
    table->reloadData();
    EXPECT_FALSE(table->isExpanded({2, 1}));
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
}

TEST_F(ExpandableTableViewTest, TheTableAnswersHeightsItself) {
    ASSERT_TRUE(driver.tapExpandableRow(table, {0, 0}));
    // Group row and sub-row alike take the default height, not the 10 the panel would give.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), TableViewCell::kDefaultHeight);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).height(), TableViewCell::kDefaultHeight);

    table->rowHeight = 50;
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), Rect(0, 0, 375, 50));
    // Four rows of 50 lie above the last option, so it starts at 200.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), Rect(0, 200, 375, 50));
    EXPECT_EQ(panel->heightQuestions, 0);
}

}  // namespace
}  // namespace expandable_table_view_test
}  // namespace kit
