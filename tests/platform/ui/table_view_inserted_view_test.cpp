#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"

namespace kit {
namespace table_view_inserted_view_test {
namespace {

// Twenty 44-point rows (unless told otherwise) in a 220-point table (five
// show at a time); a tap on a row is written down.
class Rows : public Object, public TableViewDataSource, public TableViewDelegate {
  public:
    int numberOfRowsInSection(TableView&, int) override { return count; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        log.push_back("row " + std::to_string(path.row));
    }
    std::vector<std::string> log;
    int count = 20;
};

class TableViewInsertedViewTest : public testing::TestCase {
  protected:
    void SetUp() override {
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
        table->reloadData();
    }

    // A 60 × 30 menu with one button, over rows 3 and 4 (y 150), put among
    // the table's subviews at `index` as a list screen does.
    std::shared_ptr<Button> insertMenu(std::size_t index) {
        menu = make<View>(Rect(300, 150, 60, 30));
        auto button = make<Button>(Rect(0, 0, 60, 30));
        button->setTitle("转让", ControlState::Normal);
        button->addAction([this](Control&) { rows->log.push_back("menu"); }, ControlEvent::TouchUpInside);
        menu->addSubview(button);
        table->insertSubview(menu, index);
        return button;
    }

    std::size_t indexOf(const View* view) const {
        const auto& views = table->subviews();
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (views[i].get() == view) return i;
        }
        return views.size();
    }
    // Whether every cell shown lies beneath the menu.
    bool rowsBeneathMenu() const {
        for (const auto& cell : table->visibleCells()) {
            if (indexOf(cell.get()) > indexOf(menu.get())) return false;
        }
        return true;
    }
    // The view a finger at the menu's centre would touch.
    std::shared_ptr<View> touchedAtMenu() const {
        return root->hitTest(menu->convertPoint(Point{30, 15}, root.get()));
    }

    std::shared_ptr<View> root = make<View>(Rect(0, 0, 375, 667));
    std::shared_ptr<TableView> table = make<TableView>(Rect(0, 0, 375, 220));
    std::shared_ptr<Rows> rows = make<Rows>();
    std::shared_ptr<View> menu;
    testing::Driver driver{root};
};

TEST_F(TableViewInsertedViewTest, AViewInsertedAmongTheRowsLiesOverThemAndTakesTheTap) {
    // Index 2 falls among the five cells already shown: the ones above it go beneath.
    auto button = insertMenu(2);
    EXPECT_EQ(menu->superview(), table);
    EXPECT_TRUE(rowsBeneathMenu());
    EXPECT_EQ(touchedAtMenu(), button);

    ASSERT_TRUE(driver.tap(button));
    EXPECT_EQ(rows->log, std::vector<std::string>{"menu"});
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableViewInsertedViewTest, RowsComingInLaterStayBeneathIt) {
    auto button = insertMenu(5);
    // Scrolling brings new cells in and reuses old ones; a reload makes them all again.
    table->setContentOffset(Point{0, 100});
    EXPECT_TRUE(rowsBeneathMenu());
    EXPECT_EQ(touchedAtMenu(), button);
    table->setContentOffset(Point{0, 0});
    table->reloadData();
    EXPECT_TRUE(rowsBeneathMenu());
    EXPECT_EQ(touchedAtMenu(), button);
    ASSERT_TRUE(driver.tap(button));
    EXPECT_EQ(rows->log, std::vector<std::string>{"menu"});
}

TEST_F(TableViewInsertedViewTest, ItScrollsWithTheRows) {
    insertMenu(5);
    auto rowThree = table->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(rowThree);
    const Point before = menu->convertPoint(Point{}, root.get());
    const double gap = before.y - rowThree->convertPoint(Point{}, root.get()).y;

    table->setContentOffset(Point{0, 100});
    EXPECT_EQ(menu->frame(), Rect(300, 150, 60, 30));
    const Point after = menu->convertPoint(Point{}, root.get());
    EXPECT_DOUBLE_EQ(after.y, before.y - 100);
    EXPECT_DOUBLE_EQ(after.y - table->cellForRowAtIndexPath({0, 3})->convertPoint(Point{}, root.get()).y,
                     gap);
    // Scrolled out of the bounds it stays in the table, to show again on the way back.
    table->setContentOffset(Point{0, 400});
    EXPECT_EQ(menu->superview(), table);
}

TEST_F(TableViewInsertedViewTest, AnIndexPastTheEndAppendsAndAddedViewsKeepTheirOrder) {
    insertMenu(99);
    EXPECT_EQ(table->subviews().back(), menu);

    // A second view put at index 0 goes beneath the first one but still over the rows.
    auto under = make<View>(Rect(0, 150, 375, 30));
    table->insertSubview(under, 0);
    EXPECT_LT(indexOf(under.get()), indexOf(menu.get()));
    for (const auto& cell : table->visibleCells()) EXPECT_LT(indexOf(cell.get()), indexOf(under.get()));
    EXPECT_EQ(root->hitTest(Point{10, 160}), under);

    menu->removeFromSuperview();
    table->reloadData();
    EXPECT_EQ(root->hitTest(Point{10, 160}), under);
}

TEST_F(TableViewInsertedViewTest, ATableSizedToThousandsOfRowsPlacesThemAllBeneathTheView) {
    // A screen that sizes its table to all its rows shows every row at once.
    rows->count = 3000;
    table->setFrame(Rect(0, 0, 375, 44.0 * rows->count));
    insertMenu(0);
    auto top = make<View>(Rect(0, 0, 375, 30));
    table->addSubview(top);

    table->reloadData();
    table->reloadData();

    EXPECT_EQ(table->visibleCells().size(), 3000u);
    EXPECT_TRUE(rowsBeneathMenu());
    EXPECT_LT(indexOf(menu.get()), indexOf(top.get()));
    // Some milliseconds when placing a row costs the same whatever the count;
    // a look through every view for each row takes minutes: how the time
    // grows is bench/screen_work.cpp's.
}

}  // namespace
}  // namespace table_view_inserted_view_test
}  // namespace kit
