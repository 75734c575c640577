/*
 * Checks how the insets of a screen's table follow the navigation and tab bars that cover it. A
 * list screen is put on a navigation stack, whose layout adds the covered height to the table's
 * content and indicator insets and moves a table resting at its top by the same amount. The tests
 * then read the insets, the offset and the first row's place in the window, since an inset alone
 * can't tell a row below the bar from one hidden under it. Screen options and bar translucency are
 * set before the push or show that lays the screen out.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "recording_controller.h"

namespace kit::testing {
namespace scroll_view_insets_test {
namespace {

// Twenty plain rows.
struct Rows : TableViewDataSource {
    // Twenty rows of 44 make 880 points, taller than the 667-point screen, so the table has room
    // to scroll.
    int numberOfRowsInSection(TableView&, int) override { return 20; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell("row");
        // A new cell carries the same identifier that is asked for above, otherwise it could never
        // be reused.
        if (!cell) cell = kit::make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
};

// Where a list screen puts its table.
enum class Place { FirstSubview, WholeView, SecondSubview };

// A plain list screen: its table fills the view, laid where `place` says.
class ListScreen : public ViewController {
  public:
    explicit ListScreen(Place place) : place_(place) {}

    void loadView() override {
        table = kit::make<TableView>(Application::shared().mainScreenBounds());
        table->autoresizingMask = AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight;
        table->setDataSource(rows);
        // Here the table is the screen's view itself, so the base loadView() is skipped and
        // nothing lies between the two.
        if (place_ == Place::WholeView) {
            setView(table);
            return;
        }
        ViewController::loadView();
        // The label goes in first, which makes the table the second subview.
        if (place_ == Place::SecondSubview) view()->addSubview(kit::make<Label>(Rect(0, 0, 375, 30)));
        view()->addSubview(table);
    }
    void viewDidLoad() override { table->reloadData(); }

    std::shared_ptr<TableView> table;

  private:
    Place place_;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

// A list screen is pushed onto a navigation stack shown in the window.
class ScrollViewInsetsTest : public UiTestCase {
  protected:
    void SetUp() override {
        nav = kit::make<NavigationController>(screen("R"));
        show(nav);
    }
    std::shared_ptr<ListScreen> push(Place place = Place::FirstSubview) {
        auto list = kit::make<ListScreen>(place);
        // Without animation the push is complete on return, so callers can read the insets at
        // once.
        nav->pushViewController(list, false);
        return list;
    }
    // Where the first row shows, in window coordinates.
    static double firstRowTop(ListScreen& list) {
        auto cell = list.table->cellForRowAtIndexPath({0, 0});
        // No cell for the first row gives -1, which can't be mistaken for the 0 or 64 the tests
        // expect.
        if (!cell) return -1;
        return cell->convertPoint({0, 0}, nullptr).y;
    }
    std::shared_ptr<NavigationController> nav;
};

TEST_F(ScrollViewInsetsTest, UnderATranslucentBarTheFirstRowShowsBelowIt) {
    auto list = push();
    EXPECT_EQ(list->view()->frame(), Rect(0, 0, 375, 667));  // still under the bar
    EXPECT_EQ(list->table->contentInset(), (EdgeInsets{64, 0, 0, 0}));
    EXPECT_EQ(list->table->scrollIndicatorInsets, (EdgeInsets{64, 0, 0, 0}));
    EXPECT_EQ(list->table->contentOffset(), (Point{0, -64}));
    // The row starts at content position 0 and the offset is -64, so it shows at 0 - (-64) = 64.
    EXPECT_EQ(firstRowTop(*list), 64);
    // Scrolling back up rests at the new top, not under the bar.
    EXPECT_EQ(list->table->minimumContentOffset(), (Point{0, -64}));
}

TEST_F(ScrollViewInsetsTest, OnlyAScreenUnderTheBarThatAsksIsAdjusted) {
    struct Case {
        std::string name;
        bool translucent;
        unsigned edges;
        bool includesOpaqueBars;
        bool adjusts;
        Place place;
        double inset;
        double firstRow;
    };
    // The last two numbers differ where the view itself starts below the bar: no inset is needed,
    // yet the first row shows at 64. Where both are 0, the view reaches under the bar and the row
    // lies beneath it.
    const Case cases[] = {
        {"translucent bar", true, RectEdgeAll, false, true, Place::FirstSubview, 64, 64},
        {"the view is the table", true, RectEdgeAll, false, true, Place::WholeView, 64, 64},
        {"table not first", true, RectEdgeAll, false, true, Place::SecondSubview, 0, 0},
        {"flag off", true, RectEdgeAll, false, false, Place::FirstSubview, 0, 0},
        {"opaque bar", false, RectEdgeAll, false, true, Place::FirstSubview, 0, 64},
        {"opaque bar, extended under it", false, RectEdgeAll, true, true, Place::FirstSubview, 64, 64},
        {"not extended at the top", true, RectEdgeBottom, false, true, Place::FirstSubview, 0, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack is shared by all cases, so the bar is set anew each time, before the push
        // whose layout depends on it.
        nav->navigationBar()->translucent = c.translucent;
        auto list = kit::make<ListScreen>(c.place);
        list->edgesForExtendedLayout = c.edges;
        list->extendedLayoutIncludesOpaqueBars = c.includesOpaqueBars;
        list->automaticallyAdjustsScrollViewInsets = c.adjusts;
        nav->pushViewController(list, false);
        EXPECT_EQ(list->table->contentInset().top, c.inset);
        EXPECT_EQ(list->table->scrollIndicatorInsets.top, c.inset);
        EXPECT_EQ(list->table->contentOffset().y, -c.inset);
        EXPECT_EQ(firstRowTop(*list), c.firstRow);
        // Back to R, so that the next case starts from the same stack.
        nav->popViewController(false);
    }
}

TEST_F(ScrollViewInsetsTest, RepeatedLayoutsReplaceTheAmountAndKeepTheScreensOwn) {
    auto list = kit::make<ListScreen>(Place::FirstSubview);
    // Asking for the view runs loadView(), which creates the table; before that the pointer is
    // empty.
    list->view();
    list->table->setContentInset({10, 0, 5, 0});
    list->table->setContentOffset({0, -10});
    nav->pushViewController(list, false);
    // The bar's 64 is added to the screen's own 10, giving 74, and the offset moves from -10 to
    // -74. The bottom 5 is left alone.
    EXPECT_EQ(list->table->contentInset(), (EdgeInsets{74, 0, 5, 0}));
    EXPECT_EQ(list->table->contentOffset(), (Point{0, -74}));

    // Adding the amount again on each layout would give 138 and then 202; the inset must stay at
    // 74.
    nav->layoutChildViews();
    nav->layoutChildViews();
    // Covered and shown again: the stack lays the screen out once more.
    nav->pushViewController(screen("A"), false);
    nav->popViewController(false);
    EXPECT_EQ(list->table->contentInset(), (EdgeInsets{74, 0, 5, 0}));
    // The screen set only its content inset, so the indicators carry the bar's share without the
    // 10.
    EXPECT_EQ(list->table->scrollIndicatorInsets, (EdgeInsets{64, 0, 0, 0}));
    EXPECT_EQ(list->table->contentOffset(), (Point{0, -74}));
    EXPECT_EQ(list->table->barInsets(), (EdgeInsets{64, 0, 0, 0}));
}

TEST_F(ScrollViewInsetsTest, HidingTheBarTakesTheAmountBack) {
    auto list = push();
    nav->setNavigationBarHidden(true, false);
    // The table rested at its top, so the offset returns from -64 to 0 together with the inset.
    EXPECT_EQ(list->table->contentInset(), EdgeInsets{});
    EXPECT_EQ(list->table->scrollIndicatorInsets, EdgeInsets{});
    EXPECT_EQ(list->table->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(firstRowTop(*list), 0);

    nav->setNavigationBarHidden(false, false);
    EXPECT_EQ(list->table->contentInset().top, 64);
    EXPECT_EQ(firstRowTop(*list), 64);

    // A screen pushed while the bar is hidden starts at the top of the screen.
    nav->setNavigationBarHidden(true, false);
    auto hidden = push();
    EXPECT_EQ(hidden->table->contentInset(), EdgeInsets{});
    EXPECT_EQ(hidden->table->contentOffset(), (Point{0, 0}));
}

TEST_F(ScrollViewInsetsTest, ContentTheUserScrolledStaysWhereItIs) {
    auto list = push();
    // An offset of 200 is away from the resting place at -64. From here a layout or a change of
    // inset must not move what the user is reading.
    list->table->setContentOffset({0, 200});
    nav->layoutChildViews();
    EXPECT_EQ(list->table->contentOffset(), (Point{0, 200}));
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(list->table->contentInset().top, 0);
    EXPECT_EQ(list->table->contentOffset(), (Point{0, 200}));
}

// The stack is a tab whose bar the screens reach under when it is translucent.
class TabbedScrollViewInsetsTest : public UiTestCase {
  protected:
    void SetUp() override {
        root = kit::make<ListScreen>(Place::FirstSubview);
        nav = kit::make<NavigationController>(root);
        tabs = kit::make<TabBarController>();
        // Nothing is shown yet: each test calls show() itself, so it can change the tab bar before
        // the first layout.
        tabs->setViewControllers({nav, screen("B")});
    }
    std::shared_ptr<ListScreen> root;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tabs;
};

TEST_F(TabbedScrollViewInsetsTest, ATranslucentTabBarInsetsTheBottom) {
    show(tabs);
    EXPECT_EQ(root->table->contentInset(), (EdgeInsets{64, 0, 49, 0}));
    EXPECT_EQ(root->table->scrollIndicatorInsets, (EdgeInsets{64, 0, 49, 0}));
    // The last row can be scrolled up above the tab bar.
    EXPECT_EQ(root->table->maximumContentOffset().y, 20 * 44 + 49 - 667);

    // A pushed screen that hides the tab bar reaches the screen's bottom...
    auto pushed = kit::make<ListScreen>(Place::FirstSubview);
    pushed->hidesBottomBarWhenPushed = true;
    nav->pushViewController(pushed, false);
    EXPECT_EQ(pushed->table->contentInset(), (EdgeInsets{64, 0, 0, 0}));
    // ...and the root gets the bar's inset back once it shows again, once.
    nav->popViewController(false);
    // The bottom must be 49 again and not 98, so coming back replaces the bar's share.
    EXPECT_EQ(root->table->contentInset(), (EdgeInsets{64, 0, 49, 0}));

    // Not extended at the bottom: nothing for the tab bar.
    auto topOnly = kit::make<ListScreen>(Place::FirstSubview);
    topOnly->edgesForExtendedLayout = RectEdgeTop;
    nav->pushViewController(topOnly, false);
    EXPECT_EQ(topOnly->table->contentInset(), (EdgeInsets{64, 0, 0, 0}));
}

TEST_F(TabbedScrollViewInsetsTest, AnOpaqueTabBarEndsTheViewAboveIt) {
    tabs->tabBar()->translucent = false;
    show(tabs);
    // The opaque bar takes its 49 points from the view's height, 667 - 49 = 618, so the table
    // needs no bottom inset. The navigation bar is still translucent and keeps its 64 at the top.
    EXPECT_EQ(nav->view()->frame(), Rect(0, 0, 375, 618));
    EXPECT_EQ(root->table->contentInset(), (EdgeInsets{64, 0, 0, 0}));
}

}  // namespace
}  // namespace scroll_view_insets_test
}  // namespace kit::testing
