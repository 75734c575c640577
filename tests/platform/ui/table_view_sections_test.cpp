/*
 * Inserts, deletes and reloads sections and rows of a table, then checks which rows it shows,
 * which it asks for again and where the selection goes. A test edits the model first and tells the
 * table afterwards, because the table reads counts and texts back from the model. The model is
 * both data source and delegate and logs row requests in `asked`; tests clear that log just before
 * a change, so that it holds what the change caused. Cell pointers taken before and after show
 * whether a row kept its cell or got another.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_header_footer_view.h"

namespace table_view_sections_test {
namespace {

using kit::IndexPath;
using kit::TableView;
using kit::TableViewCell;

// Sections of named rows ("A0", "A1", "B0"...), recording every row asked for.
struct Sections : kit::TableViewDataSource, kit::TableViewDelegate {
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(rows[section].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        asked.push_back(path);
        // Asking past what the model holds is the fault under test.
        EXPECT_LT(path.section, static_cast<int>(rows.size()));
        // The expectation above records a failure but does not stop the call, so this guard must.
        // The section is tested first: `rows[path.section]` is evaluated after the section is
        // known to exist.
        if (path.section >= static_cast<int>(rows.size()) ||
            path.row >= static_cast<int>(rows[path.section].size())) {
            ADD_FAILURE() << "asked for row " << path.row << " of section " << path.section;
            return nullptr;
        }
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = kit::make<TableViewCell>(kit::TableViewCellStyle::Default, "row");
        // Set for new and reused cells alike, since a reused one still carries the text of its
        // former row.
        cell->textLabel()->setText(rows[path.section][path.row]);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
        const auto it = headerTitles.find(section);
        // A section absent from the map has no title, which is not the same as an empty one: with
        // a height set, its room is still kept but no view is made.
        return it == headerTitles.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> titleForFooterInSection(TableView&, int section) override {
        const auto it = footerTitles.find(section);
        return it == footerTitles.end() ? std::nullopt : std::optional(it->second);
    }
    // One height serves all sections. At the default 0 the rows lie at plain multiples of 44,
    // which the tests on moved rows count on.
    double heightForHeaderInSection(TableView&, int) override { return headerHeight; }
    double heightForFooterInSection(TableView&, int) override { return footerHeight; }
    std::shared_ptr<kit::View> viewForHeaderInSection(TableView&, int section) override {
        // The default section -1 matches none, so the answer is null and the title decides.
        return section == ownHeaderSection ? ownHeader : nullptr;
    }

    static std::vector<std::string> named(const std::string& prefix, int count) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) result.push_back(prefix + std::to_string(i));
        return result;
    }

    std::vector<std::vector<std::string>> rows;
    std::map<int, std::string> headerTitles;
    std::map<int, std::string> footerTitles;
    double headerHeight = 0;
    double footerHeight = 0;
    int ownHeaderSection = -1;
    std::shared_ptr<kit::View> ownHeader;
    std::vector<IndexPath> asked;
};

class TableViewSectionsTest : public kit::testing::TestCase {
  protected:
    // Reads the members as they are now, so a test that replaces `model` and `table` can call it
    // again to connect the new pair.
    void SetUp() override {
        table->setDataSource(model);
        table->setDelegate(model);
    }
    // The visible rows' texts in row order, each checked against its cell's place.
    std::vector<std::string> shownTexts() {
        // Goes from path to cell and back to the path, and compares frames. A change that shows
        // the right texts but leaves a cell under its old path or at its old place therefore fails
        // too.
        std::vector<std::string> texts;
        for (const auto& path : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(path);
            EXPECT_EQ(table->indexPathForCell(*cell), path);
            EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(path));
            texts.push_back(cell->textLabel()->text());
        }
        return texts;
    }
    std::map<std::string, TableViewCell*> cellsByText() {
        std::map<std::string, TableViewCell*> cells;
        // Keyed by text, so the visible rows need distinct texts; a repeated one would hide the
        // earlier cell. The pointers own nothing and serve for comparison.
        for (const auto& cell : table->visibleCells()) cells[cell->textLabel()->text()] = cell.get();
        return cells;
    }
    std::shared_ptr<Sections> model = std::make_shared<Sections>();
    // Five 44-point rows fit.
    std::shared_ptr<TableView> table = kit::make<TableView>(kit::Rect(0, 0, 320, 220));
};

TEST_F(TableViewSectionsTest, DeletingASectionKeepsTheRowsThatStay) {
    // What one deletion should lead to: the texts shown, the rows asked for in order, and the new
    // path of the selected row B1, or nothing when its own section goes.
    struct Case {
        int deleted;
        std::vector<std::string> shown;
        std::vector<IndexPath> asked;
        std::optional<IndexPath> selectedB1;
    };
    // Beforehand A0, A1, A2, B0 and B1 fill the five places. Deleting B leaves the A cells, so C0
    // and C1 are asked for under their new section 1. Deleting C, which is off screen, asks for
    // nothing.
    const Case cases[] = {
        // The rows of B and C move up by a section; B's two visible cells come along.
        {0, {"B0", "B1", "B2", "C0", "C1"}, {{0, 2}, {1, 0}, {1, 1}}, IndexPath{0, 1}},
        {1, {"A0", "A1", "A2", "C0", "C1"}, {{1, 0}, {1, 1}}, std::nullopt},
        {2, {"A0", "A1", "A2", "B0", "B1"}, {}, IndexPath{1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("deleting section " + std::to_string(c.deleted));
        // A new model and table for each case keep the selection, scroll offset and log of the
        // last one out of it.
        model = std::make_shared<Sections>();
        model->rows = {Sections::named("A", 3), Sections::named("B", 3), Sections::named("C", 3)};
        table = kit::make<TableView>(kit::Rect(0, 0, 320, 220));
        SetUp();
        table->reloadData();
        // Selected after the reload, because a reload drops the selection.
        table->selectRowAtIndexPath(IndexPath{1, 1}, false);
        const auto before = cellsByText();
        model->asked.clear();

        // The model must lose the section before the table hears of it: rows are asked for by
        // their new paths, so with A gone B2 is read as row 2 of section 0.
        model->rows.erase(model->rows.begin() + c.deleted);
        table->deleteSections({c.deleted}, kit::TableViewRowAnimation::Bottom);

        EXPECT_EQ(shownTexts(), c.shown);
        EXPECT_EQ(model->asked, c.asked);
        for (const auto& [text, cell] : cellsByText()) {
            // Rows that have just come in are passed over, as they may take whichever cell is
            // free.
            if (before.count(text)) {
                EXPECT_EQ(cell, before.at(text)) << text << " kept its cell";
            }
        }
        EXPECT_EQ(table->indexPathForSelectedRow(), c.selectedB1);
        if (c.selectedB1) {
            EXPECT_TRUE(table->cellForRowAtIndexPath(*c.selectedB1)->isSelected());
        }
        EXPECT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(table->contentSize().height, 6 * 44);
        EXPECT_EQ(table->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);

        // Scrolling to the end stays within the new counts.
        table->setContentOffset({0, 6 * 44 - 220});
        // Six rows make 264 points, so offset 44 is the end and the last row is C2 or B2, by then
        // in section 1.
        EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{1, 2}));
    }
}

TEST_F(TableViewSectionsTest, InsertingSectionsAndRowsMovesTheRowsAfterThemDown) {
    model->rows = {Sections::named("A", 3), Sections::named("B", 3)};
    table->reloadData();
    auto b0 = table->cellForRowAtIndexPath({1, 0});
    table->selectRowAtIndexPath(IndexPath{1, 0}, false);
    model->asked.clear();

    // B moves from section 1 to 2. N0 takes the fourth place, B0 the fifth, and B1 is pushed off
    // screen, so N0 is the one row asked for.
    model->rows.insert(model->rows.begin() + 1, {"N0"});
    table->insertSections({1}, kit::TableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A0", "A1", "A2", "N0", "B0"}));
    EXPECT_EQ(model->asked, (std::vector<IndexPath>{{1, 0}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({2, 0}), b0);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{2, 0}));

    // Two rows at the top: only they are asked for; B0 leaves the screen.
    model->asked.clear();
    model->rows[0].insert(model->rows[0].begin(), {"X", "Y"});
    table->insertRowsAtIndexPaths({{0, 0}, {0, 1}});
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"X", "Y", "A0", "A1", "A2"}));
    EXPECT_EQ(model->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // B0 is now the seventh row, at y 264 and below the 220 points shown; the selection holds
    // although no cell shows it.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{2, 0}));
}

TEST_F(TableViewSectionsTest, ARowsChangeThatDoesNotAddUpLoadsTheTableAgain) {
    model->rows = {Sections::named("A", 3)};
    table->reloadData();
    table->selectRowAtIndexPath(IndexPath{0, 0}, false);
    model->asked.clear();
    // Two rows came but the table hears of one.
    model->rows[0].insert(model->rows[0].begin(), {"X", "Y"});
    // Three known rows and one reported make four, but the model has five. The table then starts
    // over: five requests instead of one, and no selection.
    table->insertRowsAtIndexPaths({{0, 0}});
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"X", "Y", "A0", "A1", "A2"}));
    EXPECT_EQ(model->asked.size(), 5u);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewSectionsTest, AReloadedSectionTakesItsRowsAfresh) {
    model->rows = {Sections::named("A", 2), Sections::named("B", 1)};
    table->reloadData();
    auto a0 = table->cellForRowAtIndexPath({0, 0});
    model->asked.clear();
    model->rows[1] = Sections::named("Z", 2);
    // The section may change its row count while reloading: B had one row, Z has two. Section 0 is
    // left alone and A0 keeps its cell.
    table->reloadSections({1});
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A0", "A1", "Z0", "Z1"}));
    EXPECT_EQ(model->asked, (std::vector<IndexPath>{{1, 0}, {1, 1}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), a0);
}

TEST_F(TableViewSectionsTest, SectionTitlesShowInHeadersAndFootersOfTheirHeight) {
    model->rows = {Sections::named("A", 1), Sections::named("B", 1)};
    model->headerTitles = {{0, "2015年06月"}};
    model->footerTitles = {{1, "合计"}};
    model->headerHeight = 30;
    model->footerHeight = 10;
    table->reloadData();

    auto header = std::dynamic_pointer_cast<kit::TableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), kit::Rect(0, 0, 320, 30));
    EXPECT_EQ(header->textLabel()->text(), "2015年06月");
    // The title is inset 15 points on both sides: 320 - 2 × 15 = 290.
    EXPECT_EQ(header->textLabel()->frame(), kit::Rect(15, 0, 290, 30));
    EXPECT_EQ(table->headerViewForSection(1), nullptr);  // no title, no view
    // Section 0 has no footer title and section 1 no header title, yet both heights count. Section
    // 0 takes 30 + 44 + 10 = 84 points, and section 1's empty header puts its row at 114.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), kit::Rect(0, 30 + 44 + 10 + 30, 320, 44));
    auto footer = std::dynamic_pointer_cast<kit::TableViewHeaderFooterView>(table->footerViewForSection(1));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame(), kit::Rect(0, 2 * (30 + 44) + 10, 320, 10));
    EXPECT_EQ(footer->textLabel()->text(), "合计");

    // What a user sees: the title is found by its text and is in the dump.
    kit::testing::Driver driver(table);
    EXPECT_EQ(driver.findByText("2015年06月"), header->textLabel());
    EXPECT_NE(driver.dumpViews().dump().find("UITableViewHeaderFooterView"), std::string::npos);

    // The delegate's own view wins over a title; without a height nothing shows.
    model->ownHeaderSection = 0;
    // Section 0 still has its title in the model, so this shows which of the two is preferred.
    model->ownHeader = kit::make<kit::View>();
    table->reloadData();
    EXPECT_EQ(table->headerViewForSection(0), model->ownHeader);
    // The titles and the delegate's view stay in place; the zero heights alone take the views
    // away.
    model->headerHeight = 0;
    model->footerHeight = 0;
    table->reloadData();
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->footerViewForSection(1), nullptr);
    EXPECT_EQ(driver.findByText("合计"), nullptr);
}

}  // namespace
}  // namespace table_view_sections_test
