/*
 * Taps the items of a four-item sort bar and checks the code each tap gives, the arrow's state and
 * which name is coloured. The sort order remembers earlier taps, and the whole row of items is
 * passed in with the tapped one so that the other names can go back to black.
 */
#include "screen/sort_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/testing/environment.h"

namespace mw {
namespace sort_order_test {
namespace {

class SortOrderTest : public kit::testing::TestCase {
  protected:
    SortOrderTest() {
        for (int tag = 0; tag < 4; ++tag) {
            // Tag and place in the list agree, which tap() below relies on.
            auto item = kit::make<SortItem>(kit::Rect(0, 0, 60, 40), "item", "sort_desc",
                                            tag == 0 ? SortItem::kNoArrow : SortItem::kArrowAsDrawn);
            item->tag = tag;
            items.push_back(item);
        }
    }
    std::optional<std::string> tap(int tag) {
        return order.tap(*items.at(static_cast<std::size_t>(tag)), items);
    }

    SortOrder order{4};
    std::vector<std::shared_ptr<SortItem>> items;
};

TEST_F(SortOrderTest, EachItemAlternatesItsOwnPairAndTheFirstAlwaysAsksZero) {
    struct Step {
        int tag;
        const char* code;
        std::int32_t arrow;
    };
    // Item n gives 2n - 1 and then 2n. Item 2 gives 3, and its next tap gives 4 although items 0
    // and 1 were tapped in between.
    const Step steps[] = {
        {1, "1", SortItem::kArrowAsDrawn}, {1, "2", SortItem::kArrowTurned},
        {2, "3", SortItem::kArrowAsDrawn}, {0, "0", SortItem::kArrowTurned},
        {1, "1", SortItem::kArrowAsDrawn}, {2, "4", SortItem::kArrowTurned},
        {3, "5", SortItem::kArrowAsDrawn}, {0, "0", SortItem::kArrowTurned},
        {3, "6", SortItem::kArrowTurned},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(tap(step.tag), step.code);
        EXPECT_EQ(items[static_cast<std::size_t>(step.tag)]->sortState, step.arrow);
        for (const auto& item : items) {
            EXPECT_EQ(item->nameLabel->textColor,
                      item->tag == step.tag ? SortOrder::chosenNameColor() : kit::Color::blackColor());
        }
    }
}

TEST_F(SortOrderTest, AnItemTheBarDoesNotHaveChangesNothing) {
    EXPECT_EQ(tap(2), "3");
    for (const int tag : {-1, 4}) {
        // Tags 0 to 3 are in use, so -1 and 4 lie just outside.
        auto stray =
            kit::make<SortItem>(kit::Rect(0, 0, 60, 40), "stray", "sort_desc", SortItem::kArrowAsDrawn);
        stray->tag = tag;
        EXPECT_EQ(order.tap(*stray, items), std::nullopt) << tag;
        EXPECT_EQ(items[2]->nameLabel->textColor, SortOrder::chosenNameColor());
    }
    // Still 4, so the strays used up no turn of item 2.
    EXPECT_EQ(tap(2), "4");
}

TEST_F(SortOrderTest, ResetStartsEveryItemOnTheFirstOfItsPair) {
    EXPECT_EQ(tap(1), "1");
    EXPECT_EQ(tap(3), "5");
    order.reset();
    // Without the reset these would be 2 and 6.
    EXPECT_EQ(tap(1), "1");
    EXPECT_EQ(tap(3), "5");
}

}  // namespace
}  // namespace sort_order_test
}  // namespace mw
