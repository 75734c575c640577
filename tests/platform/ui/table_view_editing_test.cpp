/*
 * Exercises a table's edit mode and its swipe to delete, mostly through a driver that acts as the
 * user's finger. Box is data source and delegate in one: it holds the rows, answers the table's
 * questions and logs selections and commits. A confirmed deletion runs from the button to Box,
 * which removes the row from its data and then tells the table. Tests compare that log with the
 * table's selection, its cells and its dump. One test builds its own table and swaps the bundle's
 * resources to vary the language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"

namespace table_view_editing_test {
namespace {

using kit::IndexPath;
using kit::TableView;
using kit::TableViewCell;
using kit::TableViewCellEditingStyle;

// Gives the short form used in the log, section first: row 3 of section 0 is "0.3".
std::string name(const IndexPath& path) {
    return std::to_string(path.section) + "." + std::to_string(path.row);
}

// A message box: rows of text that can be chosen in edit mode and deleted by
// a swipe, recording what the table reports.
struct Box : kit::TableViewDataSource, kit::TableViewDelegate {
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    // Counts come straight from the data, so a change to rows must be followed by a call that
    // tells the table.
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(rows[section].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        // A reused cell still carries its former row's text, so the text is set whether the cell
        // is new or not. The hook comes last and can override what was set before it.
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = kit::make<TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(rows[path.section][path.row]);
        if (prepare) prepare(*cell, path);
        return cell;
    }
    // The first row of each section cannot be edited. That rules out a swipe there, but not
    // choosing the row in edit mode.
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override { return path.row != 0; }
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) override {
        return editingStyle;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override {
        return "删除";
    }
    // Logged before anything else, so a commit counts even when the row is kept. The data shrinks
    // before the table hears of it, because the table's row count has to match the data after the
    // deletion.
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                            const IndexPath& path) override {
        events.push_back("commit " + name(path));
        if (style != TableViewCellEditingStyle::Delete || keepRows) return;
        rows[path.section].erase(rows[path.section].begin() + path.row);
        table.deleteRowsAtIndexPaths({path}, kit::TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        events.push_back("select " + name(path));
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& path) override {
        events.push_back("deselect " + name(path));
    }

    std::vector<std::vector<std::string>> rows{{"a", "b", "c", "d"}, {"e", "f"}};
    // Lets a test adjust cells as they are handed out. A test that sets it has to reload, since
    // the fixture has already loaded the rows.
    std::function<void(TableViewCell&, const IndexPath&)> prepare;
    TableViewCellEditingStyle editingStyle = TableViewCellEditingStyle::Delete;
    // When set, a commit is logged but neither the data nor the table changes.
    bool keepRows = false;
    std::vector<std::string> events;
};

class TableViewEditingTest : public kit::testing::TestCase {
  protected:
    // Loads the rows up front, so tests can ask for cells before any touch is made.
    void SetUp() override {
        table->setDataSource(box);
        table->setDelegate(box);
        table->reloadData();
    }
    std::shared_ptr<Box> box = std::make_shared<Box>();
    // Four 44-point rows fit: the second section starts off screen.
    std::shared_ptr<TableView> table = kit::make<TableView>(kit::Rect(0, 0, 320, 176));
    kit::testing::Driver driver{table};
};

TEST_F(TableViewEditingTest, InEditModeTapsChooseAndUnchooseRowsListedInRowOrder) {
    table->allowsMultipleSelectionDuringEditing = true;
    table->setEditing(true, true);
    // The rows are tapped as 3, 0, 1 of the second section, then 2. The selection is listed in row
    // order, while the log keeps the order of the taps.
    EXPECT_TRUE(driver.tapRow(table, 3));
    EXPECT_TRUE(driver.tapRow(table, 0));
    EXPECT_TRUE(driver.tapRow(table, 1, 1));  // scrolled into view first
    EXPECT_TRUE(driver.tapRow(table, 2));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 2}, {0, 3}, {1, 1}}));
    // With several rows chosen, the single-row getter gives the first in row order, not the first
    // tapped.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));

    // A second tap unchooses its row and reports the deselection.
    EXPECT_TRUE(driver.tapRow(table, 3));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 2}, {1, 1}}));
    // The cells have to agree with the table's list. Both rows are in sight, as they were the last
    // ones tapped.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_EQ(box->events, (std::vector<std::string>{"select 0.3", "select 0.0", "select 1.1", "select 0.2",
                                                     "deselect 0.3"}));
    const auto dump = table->dump();
    // Paths are dumped as pairs of section and row.
    EXPECT_EQ(dump["selectedRows"], kit::Json::parse("[[0,0],[0,2],[1,1]]"));
    EXPECT_EQ(dump["editing"], true);

    // Leaving edit mode unchooses them all, without a report.
    table->setEditing(false, true);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    for (const auto& cell : table->visibleCells()) EXPECT_FALSE(cell->isSelected());
    // Still the four selections and one deselection from before.
    EXPECT_EQ(box->events.size(), 5u);

    // Out of edit mode one row at a time, as before.
    box->events.clear();
    EXPECT_TRUE(driver.tapRow(table, 0));
    EXPECT_TRUE(driver.tapRow(table, 1));
    // Outside edit mode a new choice replaces the old one, and the deselection is reported before
    // the selection.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(box->events, (std::vector<std::string>{"select 0.0", "deselect 0.0", "select 0.1"}));
}

TEST_F(TableViewEditingTest, EditModeTakesNoTapsUnlessSelectionIsAllowedInIt) {
    table->setEditing(true);
    EXPECT_FALSE(driver.tapRow(table, 1));
    // This flag allows one row at a time: choosing row 2 drops row 1, unlike the flag for multiple
    // selection.
    table->allowsSelectionDuringEditing = true;
    EXPECT_TRUE(driver.tapRow(table, 1));
    EXPECT_TRUE(driver.tapRow(table, 2));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
}

TEST_F(TableViewEditingTest, ChoosingEveryRowFromCodeKeepsThemAllAndReportsNothing) {
    table->allowsMultipleSelectionDuringEditing = true;
    table->setEditing(true, true);
    // Select-all: each row in turn, scrolled to the top.
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            table->selectRowAtIndexPath(IndexPath{section, row}, true, kit::TableViewScrollPosition::Top);
        }
    }
    // 4 + 2 rows. Those scrolled out of sight stay chosen, so the selection does not depend on a
    // row having a visible cell.
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 6u);
    EXPECT_TRUE(box->events.empty());
    // Like selecting, deselecting from code is not reported; the log is still empty at the end.
    table->deselectRowAtIndexPath({0, 1}, true);
    // Rows coming back into view show their selection.
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_EQ(table->indexPathsForSelectedRows(),
              (std::vector<IndexPath>{{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}));

    // Deleting chosen rows keeps the others chosen at their new places.
    box->rows[0].erase(box->rows[0].begin() + 2, box->rows[0].end());
    // Both paths use the numbering from before the deletion, so the second is {0, 3} and not {0,
    // 2} again. The two rows leave the selection, and the second section keeps its paths because
    // no section was removed.
    table->deleteRowsAtIndexPaths({{0, 2}, {0, 3}});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {1, 0}, {1, 1}}));
    // Two rows are left above it, so the second section has moved up into sight and its cell can
    // be fetched.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "e");
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 0})->isSelected());

    table->setEditing(false);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_TRUE(box->events.empty());
}

TEST_F(TableViewEditingTest, ASwipeShowsTheDeleteButtonAndConfirmingCommitsTheDeletion) {
    // Keeps the cells as they are before the deletion, to compare them with what the table shows
    // afterwards.
    auto b = table->cellForRowAtIndexPath({0, 1});
    auto c = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(driver.swipeRow(table, 1));
    auto button = driver.findButton("删除");
    ASSERT_TRUE(button);
    EXPECT_EQ(table->deleteConfirmationButton(), button);
    EXPECT_EQ(button->superview(), b);
    // At the right end of what the row shows, its content slid aside.
    EXPECT_EQ(button->convertRect(button->bounds(), table.get()).maxX(), 320);
    // The row slides by moving the origin of its bounds, as a scroll view does. With a button 80
    // wide the origin would be 80, and the button, at 320 to 400 within the cell, would appear at
    // 240 to 320 in the table.
    EXPECT_EQ(b->bounds().x(), button->frame().width());
    EXPECT_EQ(button->frame().height(), 44);
    // A swiped row counts as editing, although setEditing was never called.
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(table->dump()["deleteConfirmation"], kit::Json::parse("[0,1]"));

    // Presses the button, which leads to Box's commit; that removes the row from the data and then
    // from the table.
    ASSERT_TRUE(driver.confirmDelete(table));
    EXPECT_EQ(box->events, (std::vector<std::string>{"commit 0.1"}));
    EXPECT_EQ(driver.findButton("删除"), nullptr);
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // The rows below move up with their cells.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), c);
    EXPECT_EQ(c->textLabel()->text(), "c");
    // The table keeps the animation that Box passed when it deleted the row.
    EXPECT_EQ(table->lastRowAnimation(), kit::TableViewRowAnimation::Fade);
    // The button went with the row, so there is nothing left to confirm.
    EXPECT_FALSE(driver.confirmDelete(table));
}

TEST_F(TableViewEditingTest, RowsOfferNoSwipeUnlessEditableWithTheDeleteStyleOutsideEditMode) {
    EXPECT_FALSE(driver.swipeRow(table, 0));  // the data source refuses the first row
    box->editingStyle = TableViewCellEditingStyle::None;
    EXPECT_FALSE(driver.swipeRow(table, 1));
    box->editingStyle = TableViewCellEditingStyle::Insert;
    // The insert style is editable too, but just the delete style offers a swipe.
    EXPECT_FALSE(driver.swipeRow(table, 1));
    box->editingStyle = TableViewCellEditingStyle::Delete;
    table->setEditing(true);
    // The style is Delete again and the row is editable, so edit mode alone is the reason for this
    // refusal.
    EXPECT_FALSE(driver.swipeRow(table, 1));
    table->setEditing(false);
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    EXPECT_TRUE(box->events.empty());
}

TEST_F(TableViewEditingTest, ATapOrLeavingEditingPutsTheDeleteButtonAwayWithoutDeleting) {
    ASSERT_TRUE(driver.swipeRow(table, 2));
    // The driver reports the tap as taken, yet no row is selected by it.
    EXPECT_TRUE(driver.tapRow(table, 3));  // only puts the button away
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    EXPECT_FALSE(table->indexPathForSelectedRow());

    ASSERT_TRUE(driver.swipeRow(table, 2));
    // Closes the swiped row even though edit mode was never switched on.
    table->setEditing(false, true);
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);

    // A confirmed deletion the screen holds back until its server answers: the row stays.
    box->keepRows = true;
    ASSERT_TRUE(driver.swipeRow(table, 3));
    // The table shows one button at a time, so the one on row 3 goes away as row 2 opens.
    ASSERT_TRUE(driver.swipeRow(table, 2));  // a second swipe moves the button
    EXPECT_EQ(table->deleteConfirmationButton()->superview(), table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(driver.confirmDelete(table));
    EXPECT_EQ(box->events, (std::vector<std::string>{"commit 0.2"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // The button is put away after the commit whether or not the row was deleted.
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
}

// The driver's swipe is a finger dragged across the row, through the touch
// screen as a user's drag, and refused where a finger could not make it.
TEST_F(TableViewEditingTest, TheDriversSwipeIsAFingerDraggedAcrossTheRow) {
    // A nudge springs back; the same nudge flicked opens the row.
    ASSERT_TRUE(driver.dragRow(table, {0, 1}, {-8, 0})) << driver.lastRefusal();
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    // The finger travels the same 8 points as before; the release velocity makes the difference.
    ASSERT_TRUE(driver.dragRow(table, {0, 1}, {-8, 0}, {-500, 0})) << driver.lastRefusal();
    EXPECT_EQ(table->dump()["deleteConfirmation"], kit::Json::parse("[0,1]"));
    // A row that cannot be deleted only puts the button away, then takes nothing.
    ASSERT_TRUE(driver.dragRow(table, {0, 0}, {-100, 0}));
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    // The drag that was accepted a moment ago is now refused, because there is no open button left
    // to put away.
    EXPECT_FALSE(driver.dragRow(table, {0, 0}, {-100, 0}));
    EXPECT_EQ(driver.lastRefusal(), "nothing there follows the drag");
    // A swipe is refused with its own message, since it asks for a delete button and not just for
    // something that moves.
    EXPECT_FALSE(driver.swipeRow(table, 0));
    EXPECT_EQ(driver.lastRefusal(), "no delete offered there");

    // A row below the fold is dragged into sight first.
    ASSERT_TRUE(driver.swipeRow(table, 1, 1)) << driver.lastRefusal();
    // This is the sixth row. At 44 points each it begins at 220, below the table's height of 176,
    // so it had to be scrolled into view.
    EXPECT_EQ(table->dump()["deleteConfirmation"], kit::Json::parse("[1,1]"));

    // Under a view laid over the rows no finger reaches them.
    table->addSubview(kit::make<kit::View>(kit::Rect(0, 0, 320, table->contentSize().height)));
    // The cover is as tall as the content and lies inside the table, so it scrolls with the rows
    // and scrolling cannot uncover one.
    EXPECT_FALSE(driver.swipeRow(table, 2));
    EXPECT_NE(driver.lastRefusal().find("covered"), std::string::npos) << driver.lastRefusal();
    EXPECT_TRUE(box->events.empty());
}

// Without a title from the delegate the button reads the system's word in
// the language the phone runs the application in, which its bundle names.
TEST(TableViewSwipeTest, WithoutATitleFromTheDelegateTheButtonReadsTheSystemsWordInTheAppsLanguage) {
    // A plain TEST has no fixture, so the environment is set up here. Declared first, it outlives
    // everything else in the test.
    kit::testing::Environment environment;
    // The smallest source that allows a deletion. The table gets no delegate, so neither a title
    // nor an editing style is given, and the commit still arrives with the delete style.
    struct Source : kit::TableViewDataSource {
        int numberOfRowsInSection(TableView&, int) override { return 1; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return kit::make<TableViewCell>();
        }
        bool canEditRowAtIndexPath(TableView&, const IndexPath&) override { return true; }
        void commitEditingStyle(TableView&, TableViewCellEditingStyle style, const IndexPath&) override {
            committed = style == TableViewCellEditingStyle::Delete;
        }
        bool committed = false;
    };
    // Pairs the text of an info.json with the title expected on the button.
    struct Case {
        const char* info;
        const char* title;
    };
    // Hyphen and underscore both separate the parts of a region. Plain "zh" reads as simplified,
    // and "zh_TW" and "zh-Hant" as traditional. "zho" shows that beginning with "zh" is not
    // enough. Other languages, values that are not strings and text that does not parse fall back
    // to English.
    const Case cases[] = {
        {R"({"CFBundleShortVersionString":"1.0"})", "Delete"},  // no region named
        {R"({"CFBundleDevelopmentRegion":"en"})", "Delete"},
        {R"({"CFBundleDevelopmentRegion":"fr_FR"})", "Delete"},
        {R"({"CFBundleDevelopmentRegion":"zh_CN"})", "删除"},
        {R"({"CFBundleDevelopmentRegion":"zh-Hans"})", "删除"},
        {R"({"CFBundleDevelopmentRegion":"zh"})", "删除"},
        {R"({"CFBundleDevelopmentRegion":"zh_Hans_HK"})", "删除"},
        {R"({"CFBundleDevelopmentRegion":"zh_TW"})", "刪除"},
        {R"({"CFBundleDevelopmentRegion":"zh-Hant"})", "刪除"},
        {R"({"CFBundleDevelopmentRegion":"zho"})", "Delete"},  // not Chinese's code
        // Not a region: the bundle names none.
        {R"({"CFBundleDevelopmentRegion":["zh_CN"]})", "Delete"},
        {R"({"CFBundleDevelopmentRegion":""})", "Delete"},
        {"{", "Delete"},
    };
    // The main bundle is shared by the whole test process, so what is changed here would reach
    // later tests.
    kit::Bundle& bundle = kit::Bundle::main();
    // A copy taken before the first change, so it still holds the old path when the bundle points
    // elsewhere.
    const std::filesystem::path original = bundle.resourcePath();
    const std::filesystem::path resources = kit::Sandbox::current().tmp() / "swipe-resources";
    // The project's resources back for the tests after this one, however it ends.
    struct Restore {
        kit::Bundle& bundle;
        std::filesystem::path path;
        // A failed ASSERT returns from the test at once, and a destructor runs on that way out
        // too.
        ~Restore() { bundle.setResourcePath(path); }
    } restore{bundle, original};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        // Each turn overwrites the same file before the bundle is pointed at its folder, so the
        // table built next meets this case's language.
        ASSERT_TRUE(kit::files::writeFile(resources / "info.json", c.info));
        bundle.setResourcePath(resources);
        auto source = std::make_shared<Source>();
        // A new table and source for each case, so no open button or earlier commit carries over.
        auto table = kit::make<TableView>(kit::Rect(0, 0, 320, 100));
        table->setDataSource(source);
        kit::testing::Driver driver(table);
        ASSERT_TRUE(driver.swipeRow(table, 0));
        EXPECT_TRUE(driver.findButton(c.title));
        EXPECT_TRUE(driver.tapButton(c.title));
        EXPECT_TRUE(source->committed);
    }
}

TEST_F(TableViewEditingTest, ARowThatTakesNoTouchesIgnoresTapsAndSwipes) {
    // Sets the flag either way, because a reused cell may still carry the value from another row.
    box->prepare = [](TableViewCell& cell, const IndexPath& path) {
        cell.userInteractionEnabled = path.row != 2;
    };
    table->reloadData();
    EXPECT_FALSE(driver.tapRow(table, 2));
    EXPECT_FALSE(driver.tapText("c"));
    EXPECT_FALSE(driver.swipeRow(table, 2));
    // The table's own entry point refuses as well, not just the driver in front of it.
    EXPECT_FALSE(table->tapRowAtIndexPath({0, 2}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_TRUE(box->events.empty());
    // The row next to it still works, so the refusals belong to that one row and not to the table.
    EXPECT_TRUE(driver.tapRow(table, 1));
    EXPECT_EQ(box->events, (std::vector<std::string>{"select 0.1"}));
}

TEST_F(TableViewEditingTest, ARowWithoutSelectionStyleIsSelectedButNotLit) {
    box->prepare = [](TableViewCell& cell, const IndexPath& path) {
        if (path.row == 1) cell.selectionStyle = kit::TableViewCellSelectionStyle::None;
        // Gives the cell a background of its own, so the test can tell whether a selection brings
        // it into view.
        cell.setSelectedBackgroundView(kit::make<kit::View>());
    };
    table->reloadData();
    ASSERT_TRUE(driver.tapRow(table, 1));
    auto plain = table->cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(box->events, (std::vector<std::string>{"select 0.1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    // Selection and its report are the same as for any row; the style affects just the look,
    // checked next.
    EXPECT_TRUE(plain->isSelected());
    EXPECT_FALSE(plain->textLabel()->highlighted);
    EXPECT_TRUE(plain->selectedBackgroundView()->hidden);
    EXPECT_EQ(plain->dump()["selectionStyle"], "none");

    // A row with the usual style lights up.
    ASSERT_TRUE(driver.tapRow(table, 2));
    auto lit = table->cellForRowAtIndexPath({0, 2});
    // The counterpart to the plain row: the same taps and the same background, but here the label
    // is highlighted and the background shows.
    EXPECT_TRUE(lit->textLabel()->highlighted);
    EXPECT_FALSE(lit->selectedBackgroundView()->hidden);
}

}  // namespace
}  // namespace table_view_editing_test
