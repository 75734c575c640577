#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace kit {
namespace refresh_control_test {
namespace {

class Screen : public Object {
  public:
    void headerRereshing() { ++pulls; }
    int pulls = 0;
};

class RefreshControlTest : public testing::TestCase {
  protected:
    std::shared_ptr<ScrollView> list = make<ScrollView>(Rect(0, 0, 375, 600));
    std::shared_ptr<Screen> screen = make<Screen>();
};

TEST_F(RefreshControlTest, HeaderDoesNotFireByItself) {
    auto header = RefreshHeader::attach(*list, screen, &Screen::headerRereshing);
    EXPECT_EQ(RefreshHeader::of(*list), header);
    EXPECT_EQ(header->frame(), Rect(0, -RefreshControl::kHeight, 375, RefreshControl::kHeight));
    header->beginRefreshing();
    advance(5);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(screen->pulls, 0);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_TRUE(header->userDidPull());
    EXPECT_EQ(screen->pulls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->currentTitle(), header->titleForState(RefreshState::Refreshing));
}

// A pull while the header refreshes is the user asking again (the load it
// shows may never end): it runs the action again and stays refreshing.
TEST_F(RefreshControlTest, APullWhileTheHeaderRefreshesRunsTheActionAgain) {
    auto header = RefreshHeader::attach(*list, screen, &Screen::headerRereshing);
    header->beginRefreshing();
    EXPECT_TRUE(header->userDidPull());
    EXPECT_EQ(screen->pulls, 1);
    EXPECT_TRUE(header->userDidPull());
    EXPECT_EQ(screen->pulls, 2);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->currentTitle(), "正在刷新...");
}

TEST_F(RefreshControlTest, AttachingAgainReplacesTheHeaderAndAHiddenOneIsNotPulled) {
    auto first = RefreshHeader::attach(*list, [] {});
    auto second = RefreshHeader::attach(*list, screen, &Screen::headerRereshing);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(RefreshHeader::of(*list), second);
    second->hidden = true;
    EXPECT_FALSE(second->userDidPull());
    EXPECT_EQ(screen->pulls, 0);
}

TEST_F(RefreshControlTest, ActionOfAGoneTargetIsDropped) {
    auto header = RefreshHeader::attach(*list, screen, &Screen::headerRereshing);
    screen.reset();
    EXPECT_TRUE(header->userDidPull());  // nothing to run, and no crash
}

// A footer lies just below the content, wherever the content ends now.
TEST_F(RefreshControlTest, TheFooterFollowsTheContentAsItGrowsAndShrinks) {
    auto footer = LoadMoreFooter::attach(*list, [] {});
    EXPECT_EQ(footer->frame(), Rect(0, 0, 375, RefreshControl::kHeight));
    for (const double height : {1840.0, 300.0}) {
        list->setContentSize({375, height});
        EXPECT_EQ(footer->frame(), Rect(0, height, 375, RefreshControl::kHeight)) << height;
    }
}

TEST_F(RefreshControlTest, FooterOutOfDataRefusesPullsUntilReset) {
    int loads = 0;
    auto header = RefreshHeader::attach(*list, [] {});
    auto footer = LoadMoreFooter::attach(*list, [&] { ++loads; });
    EXPECT_EQ(RefreshHeader::of(*list), header);  // a footer does not replace the header
    list->setContentSize({375, 1000});
    footer->placeInScrollView();
    EXPECT_EQ(footer->frame().y(), 1000);

    EXPECT_TRUE(footer->userDidPull());
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_EQ(footer->currentTitle(), "没有更多数据");
    footer->endRefreshing();  // does not leave the no-more-data state
    EXPECT_FALSE(footer->userDidPull());
    EXPECT_EQ(loads, 1);

    footer->resetNoMoreData();
    EXPECT_TRUE(footer->userDidPull());
    EXPECT_EQ(loads, 2);
}

// The two kinds of control, attached to a list and pulled as a user would.
struct Kind {
    const char* name;
    std::shared_ptr<RefreshControl> (*attach)(ScrollView&, std::function<void()>);
    bool (testing::Driver::*pull)(const std::shared_ptr<ScrollView>&);
    // Whether a pull while it refreshes runs the action again.
    bool takesAPullWhileRefreshing;
};

const Kind kKinds[] = {
    {"header",
     [](ScrollView& list, std::function<void()> action) -> std::shared_ptr<RefreshControl> {
         return RefreshHeader::attach(list, std::move(action));
     },
     &testing::Driver::pullToRefresh, true},
    {"footer",
     [](ScrollView& list, std::function<void()> action) -> std::shared_ptr<RefreshControl> {
         return LoadMoreFooter::attach(list, std::move(action));
     },
     &testing::Driver::loadMore, false},
};

// A list screen at the root of a navigation stack in the key window.
class RefreshOnScreenTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        screen->view()->addSubview(table);
        table->setContentSize({375, 1000});
        window = make<Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Application::shared().reset(); }

    bool pull(const Kind& kind) { return (driver.*kind.pull)(table); }
    void cover() { nav->pushViewController(make<ViewController>(), false); }
    void uncover() { nav->popViewController(false); }

    std::shared_ptr<ViewController> screen = make<ViewController>();
    std::shared_ptr<NavigationController> nav = make<NavigationController>(screen);
    std::shared_ptr<TableView> table = make<TableView>(Rect(0, 64, 375, 603));
    std::shared_ptr<Window> window;
    testing::Driver driver;
    int runs = 0;
};

// Starting from code runs the action once however often it is asked; a pull
// meanwhile runs it again on the header only (the footer ignores it).
TEST_F(RefreshOnScreenTest, BeginAndRunRunsTheActionOnceAndAPullRunsItOnlyOnTheHeader) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        runs = 0;
        const int pulled = kind.takesAPullWhileRefreshing ? 1 : 0;
        auto control = kind.attach(*table, [this] { ++runs; });

        control->beginRefreshing();  // shows the state only
        EXPECT_TRUE(control->isRefreshing());
        drain();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(pull(kind), kind.takesAPullWhileRefreshing);
        drain();
        EXPECT_EQ(runs, pulled);
        control->endRefreshing();

        control->beginRefreshingAndRun();
        EXPECT_EQ(runs, pulled + 1);
        EXPECT_TRUE(control->isRefreshing());
        control->beginRefreshingAndRun();
        control->beginRefreshing();
        drain();
        EXPECT_EQ(runs, pulled + 1);
        EXPECT_EQ(pull(kind), kind.takesAPullWhileRefreshing);
        drain();
        EXPECT_EQ(runs, 2 * pulled + 1);
        EXPECT_TRUE(control->isRefreshing());

        control->endRefreshing();
        EXPECT_EQ(control->state(), RefreshState::Idle);
        EXPECT_TRUE(pull(kind));
        EXPECT_EQ(runs, 2 * pulled + 2);
        control->endRefreshing();
    }
}

TEST_F(RefreshOnScreenTest, ACoveredListRunsTheActionWhenItShowsAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        runs = 0;
        auto control = kind.attach(*table, [this] { ++runs; });
        cover();
        control->beginRefreshingAndRun();
        EXPECT_TRUE(control->isRefreshing());
        EXPECT_TRUE(control->isWaitingToRun());
        EXPECT_EQ(control->dump()["waitingToRun"], true);
        advance(10);
        EXPECT_EQ(runs, 0);

        uncover();
        EXPECT_EQ(runs, 0);  // on the turn after the move, once the pop is over
        drain();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(control->isWaitingToRun());
        EXPECT_TRUE(control->isRefreshing());

        cover();
        uncover();
        drain();
        EXPECT_EQ(runs, 1);

        // Showing the state alone runs nothing when the list comes back either.
        control->endRefreshing();
        cover();
        control->beginRefreshing();
        uncover();
        drain();
        EXPECT_EQ(runs, 1);
        control->endRefreshing();
    }
}

TEST_F(RefreshOnScreenTest, AListOutsideAnyWindowRunsTheActionOnceItIsPutInOne) {
    auto list = make<ScrollView>(Rect(0, 0, 375, 600));
    auto header = RefreshHeader::attach(*list, [this] { ++runs; });
    header->beginRefreshingAndRun();
    drain();
    EXPECT_EQ(runs, 0);
    screen->view()->addSubview(list);
    drain();
    EXPECT_EQ(runs, 1);

    // A pull before the list shows is the run that waited: none follows it.
    list->removeFromSuperview();
    header->endRefreshing();
    header->beginRefreshingAndRun();
    EXPECT_TRUE(header->userDidPull());
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(header->isWaitingToRun());
    screen->view()->addSubview(list);
    drain();
    EXPECT_EQ(runs, 2);
}

TEST_F(RefreshOnScreenTest, EndingAWaitingRunDropsItAndTheNextPullWorks) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        runs = 0;
        auto control = kind.attach(*table, [this] { ++runs; });
        cover();
        control->beginRefreshingAndRun();
        control->endRefreshing();  // a failure path ends the refresh without a pull
        EXPECT_FALSE(control->isWaitingToRun());
        uncover();
        drain();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(control->state(), RefreshState::Idle);
        EXPECT_TRUE(pull(kind));
        EXPECT_EQ(runs, 1);
        control->endRefreshing();
    }
}

}  // namespace
}  // namespace refresh_control_test
}  // namespace kit
