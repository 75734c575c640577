/*
 * Tests row separators that are views added to the table cell, one solid and one dashed, in place
 * of the table's own. A setter is called with the cell, its table and its index path; it adds the
 * line, or takes it away for the first row of a section. Rows drives the setters through a real
 * table, while the later tests call them directly on a single cell. The line and the index path
 * are kept per cell, so they stay with it through reuse.
 */
#include "screen/ui_table_view_cell_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace ui_table_view_cell_line_test {
namespace {

// A table whose cells use one of the two separators.
class Rows : public kit::TableViewDataSource {
  public:
    explicit Rows(bool dashed) : dashed_(dashed) {}
    int numberOfSectionsInTableView(kit::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 3; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override {
        // A reused cell may still carry the line of the row it showed before, so a setter has to
        // run for row 0 too, where it takes the line away.
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        if (dashed_) {
            Line::setDottedLineWithTableView(*cell, table, path);
        } else {
            Line::setCustomLineWithTableView(*cell, table, path);
        }
        return cell;
    }

  private:
    bool dashed_;
};

// Compares pointers, so it counts this very view: 0 when the line is not on the cell, 2 if it had
// been added twice.
int linesIn(kit::TableViewCell& cell, const std::shared_ptr<kit::View>& line) {
    return static_cast<int>(std::count(cell.subviews().begin(), cell.subviews().end(), line));
}

class CellLineTest : public kit::testing::TestCase {
  protected:
    void SetUp() override { kit::Application::shared().reset(); }
};

TEST_F(CellLineTest, EveryRowButTheFirstOfItsSectionHasALineAtItsTop) {
    for (const bool dashed : {false, true}) {
        auto rows = std::make_shared<Rows>(dashed);
        auto table = kit::make<kit::TableView>(kit::Rect(0, 0, 375, 600));
        table->setDataSource(rows);
        table->reloadData();
        table->layoutIfNeeded();
        // With the table's own separators left on, a row could show two lines.
        EXPECT_EQ(table->separatorStyle, kit::TableViewCellSeparatorStyle::None);
        for (int section = 0; section < 2; ++section) {
            for (int row = 0; row < 3; ++row) {
                auto cell = table->cellForRowAtIndexPath({section, row});
                ASSERT_NE(cell, nullptr);
                // The conversion gives both branches of the conditional the same pointer type.
                std::shared_ptr<kit::View> line =
                    dashed ? std::shared_ptr<kit::View>(Line::dottedLineView(*cell))
                           : Line::customLineView(*cell);
                // Row 0 of section 1 is the fourth row of the table and still expects no line: the
                // row within its section decides, not the place in the table.
                EXPECT_EQ(linesIn(*cell, line), row == 0 ? 0 : 1) << dashed << section << row;
            }
        }
    }
}

TEST_F(CellLineTest, SolidLineLooksAndAppearsOnce) {
    auto table = kit::make<kit::TableView>(kit::Rect(0, 0, 375, 600));
    auto cell = kit::make<kit::TableViewCell>();
    // The braces hold section and row, so this is the second row of the first section, which has a
    // line.
    Line::setCustomLineWithTableView(*cell, *table, {0, 1});
    Line::setCustomLineWithTableView(*cell, *table, {0, 2});  // twice: still one line
    auto line = Line::customLineView(*cell);
    EXPECT_EQ(linesIn(*cell, line), 1);
    // The solid line runs from 15 to 15 + 360 = 375, the right edge of the table.
    EXPECT_EQ(line->frame(), kit::Rect(15, 0, 360, 1));
    EXPECT_EQ(line->backgroundColor, (kit::Color{0.847, 0.847, 0.847, 1}));
    EXPECT_EQ(line->superview().get(), cell.get());  // on the cell, not its content view

    // Reused for row 0: the line goes.
    Line::setCustomLineWithTableView(*cell, *table, {1, 0});
    // The test still holds the view through its own pointer, so it can look for it after it has
    // left the cell.
    EXPECT_EQ(linesIn(*cell, line), 0);
    Line::setCustomLineWithTableView(*cell, *table, {1, 1});
    // The cell keeps its line view while it is not shown, so passing through row 0 does not lead
    // to a second view.
    EXPECT_EQ(Line::customLineView(*cell), line);  // the same view comes back
}

TEST_F(CellLineTest, DashedLineRecordsItsStroke) {
    auto table = kit::make<kit::TableView>(kit::Rect(0, 0, 375, 600));
    auto cell = kit::make<kit::TableViewCell>();
    cell->setFrame(kit::Rect(0, 0, 375, 44));
    Line::setDottedLineWithTableView(*cell, *table, {0, 1});
    auto line = Line::dottedLineView(*cell);
    // The dashed line ends at 15 + 345 = 360, which leaves 15 free on both sides, unlike the solid
    // one.
    EXPECT_EQ(line->frame(), kit::Rect(15, 0, 345, 1));
    // A filled background would show through the gaps and make the dashes look like a solid line.
    EXPECT_EQ(line->backgroundColor, kit::Color::clear());
    // Dashes of 3 on, 3 off along the bottom edge, on the view's layer.
    ASSERT_EQ(line->layer.dashedLines.size(), 1u);
    const kit::DashedLine& dashes = line->layer.dashedLines.front();
    EXPECT_EQ(dashes.strokeColor, kit::Color::rgb(192, 194, 207));
    EXPECT_EQ(dashes.lineWidth, 1);
    EXPECT_EQ(dashes.dashPattern, (std::vector<double>{3, 3}));
    // The points are in the line view's own coordinates, so x runs from 0 to its width of 345 and
    // does not include the inset of 15.
    EXPECT_EQ(dashes.from, (kit::Point{0, 0}));
    EXPECT_EQ(dashes.to, (kit::Point{345, 0}));
    // Laid once: the same row drawn again keeps one.
    Line::setDottedLineWithTableView(*cell, *table, {0, 2});
    EXPECT_EQ(Line::dottedLineView(*cell)->layer.dashedLines.size(), 1u);
}

TEST_F(CellLineTest, IndexPathIsKeptWithItsCell) {
    auto cell = kit::make<kit::TableViewCell>();
    EXPECT_FALSE(Line::indexPath(*cell));
    Line::setIndexPath(*cell, kit::IndexPath{2, 5});
    EXPECT_EQ(Line::indexPath(*cell), (kit::IndexPath{2, 5}));
    auto other = kit::make<kit::TableViewCell>();
    // A path set on one cell must not show up on another, as it would if it were kept in one
    // shared place.
    EXPECT_FALSE(Line::indexPath(*other));
}

}  // namespace
}  // namespace ui_table_view_cell_line_test
}  // namespace mw
