#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "home/sort_item_grop.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/sort_item.h"

namespace mw {
namespace sort_bar_test {
namespace {

// Counts the host's own action, which runs besides the group's rule.
class Host : public kit::Object {
  public:
    void tapped(SortItem& item) { tags.push_back(item.tag); }
    std::vector<int> tags;
};

// Five items in one container, item 0 made without an arrow, the others with
// their arrow as drawn, and the group at the foot of the bar, as a list builds it.
class SortBarTest : public kit::testing::TestCase {
  protected:
    SortBarTest() {
        kit::Application::shared().reset();
        const std::vector<std::string> names{"默认", "金额", "利率", "进度", "推荐"};
        for (int i = 0; i < 5; ++i) {
            auto item = kit::make<SortItem>(kit::Rect(10 + 70 * i, 0, 50, 40), names[i], "sort_desc",
                                            i == 0 ? SortItem::kNoArrow : SortItem::kArrowAsDrawn);
            item->tag = i;
            item->addTarget(host, &Host::tapped, kit::ControlEvent::TouchUpInside);
            container->addSubview(item);
            items.push_back(item);
        }
        group = kit::make<SortItemGrop>(kit::Rect(0, 36, 375, 4), items, 0);
        container->addSubview(group);
    }
    ~SortBarTest() override { kit::Application::shared().reset(); }

    std::vector<std::int32_t> states() const {
        std::vector<std::int32_t> out;
        for (const auto& item : items) out.push_back(item->sortState);
        return out;
    }
    bool arrowShows(int index) const {
        const auto& arrow = items[index]->sortImage;
        return arrow && !arrow->hidden;
    }

    std::shared_ptr<kit::View> container = kit::make<kit::View>(kit::Rect(0, 0, 375, 40));
    std::shared_ptr<Host> host = kit::make<Host>();
    std::vector<std::shared_ptr<SortItem>> items;
    std::shared_ptr<SortItemGrop> group;
    kit::testing::Driver driver{container};
};

TEST_F(SortBarTest, AfterCreationOnlyTheDefaultItemKeepsItsStateAndTheLineIsUnderIt) {
    EXPECT_EQ(states(), (std::vector<std::int32_t>{3, 0, 0, 0, 0}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(arrowShows(i)) << i;
    EXPECT_EQ(items[0]->sortImage, nullptr);  // made without an arrow
    ASSERT_NE(items[1]->sortImage, nullptr);
    EXPECT_EQ(items[1]->sortImage->image, kit::Image::named("sort_desc"));
    // The arrow sits right after the name.
    EXPECT_EQ(items[1]->sortImage->frame().x(), items[1]->nameLabel->frame().width());
    EXPECT_EQ(items[1]->sortImage->frame().size, (kit::Size{12, 12}));
    EXPECT_EQ(group->currentPosition(), 0);
    EXPECT_EQ(group->line()->frame(), kit::Rect(8, 0, 50, 4));
    EXPECT_TRUE(host->tags.empty());  // selecting the default is no tap
}

TEST_F(SortBarTest, TappingAnItemShowsItsArrowAndTurnsItOnEveryFurtherTap) {
    struct Step {
        int tap;
        std::vector<std::int32_t> states;
        double rotation;  // of the tapped item's arrow
    };
    const Step steps[] = {
        {0, {3, 0, 0, 0, 0}, 0},  // selected and arrowless: its state 3 stays
        {2, {0, 0, 1, 0, 0}, 0}, {2, {0, 0, 2, 0, 0}, std::numbers::pi},
        {2, {0, 0, 1, 0, 0}, 0}, {4, {0, 0, 0, 0, 1}, 0},
        {0, {1, 0, 0, 0, 0}, 0},  // a state, but still no arrow to show it
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(driver.tap(items[step.tap]));
        advance(0.25);
        EXPECT_EQ(states(), step.states);
        EXPECT_EQ(group->currentPosition(), step.tap);
        EXPECT_EQ(group->line()->frame(), kit::Rect(items[step.tap]->frame().x() - 2, 0, 50, 4));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(arrowShows(i), i == step.tap && step.tap != 0) << i;
        if (items[step.tap]->sortImage) {
            EXPECT_EQ(items[step.tap]->sortImage->transform.rotation, step.rotation);
        }
    }
    EXPECT_EQ(host->tags, (std::vector<int>{0, 2, 2, 2, 4, 0}));
}

TEST_F(SortBarTest, StatesFromCodeAndPositions) {
    items[3]->setState(SortItem::kArrowTurned);
    EXPECT_TRUE(arrowShows(3));
    EXPECT_EQ(items[3]->sortImage->transform, kit::Transform::makeRotation(std::numbers::pi));
    // An unknown state is kept and shows nothing new.
    items[3]->setState(7);
    EXPECT_EQ(items[3]->sortState, 7);
    EXPECT_TRUE(arrowShows(3));
    EXPECT_EQ(items[3]->sortImage->transform, kit::Transform::makeRotation(std::numbers::pi));
    items[0]->setState(SortItem::kArrowAsDrawn);  // nothing to show without an arrow
    EXPECT_EQ(items[0]->sortImage, nullptr);

    group->setPosition(1);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{0, 1, 0, 0, 0}));
    group->setPosition(5);  // no such item
    group->setPosition(-1);
    EXPECT_EQ(group->currentPosition(), 1);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{0, 1, 0, 0, 0}));
    // An item of another bar is not this bar's tap (no tap sends it here, so
    // the action is called directly).
    auto stranger = kit::make<SortItem>(kit::Rect(0, 0, 50, 40), "x", "sort_desc", 1);
    group->itemClick(*stranger);
    EXPECT_EQ(group->currentPosition(), 1);
}

TEST_F(SortBarTest, TheDumpShowsTheStates) {
    ASSERT_TRUE(driver.tap(items[1]));
    const kit::Json dump = container->dump();
    const kit::Json& first = dump["subviews"][1];
    EXPECT_EQ(first["class"], "SortItem");
    EXPECT_EQ(first["sortState"], 1);
    EXPECT_EQ(first["hasArrow"], true);
    EXPECT_EQ(dump["subviews"][0]["hasArrow"], false);
    EXPECT_EQ(dump["subviews"][5]["class"], "SortItemGrop");
    EXPECT_EQ(dump["subviews"][5]["currentPosition"], 1);
}

}  // namespace
}  // namespace sort_bar_test
}  // namespace mw
