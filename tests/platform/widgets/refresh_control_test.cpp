#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace kit {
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

    // Already refreshing: a pull is refused and runs nothing.
    EXPECT_FALSE(header->userDidPull());
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_TRUE(header->userDidPull());
    EXPECT_EQ(screen->pulls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->currentTitle(), header->titleForState(RefreshState::Refreshing));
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

}  // namespace
}  // namespace kit
