/*
 * Tests a picker that shows one column of texts and hands the chosen text to a callback. The texts
 * and the callback belong to all pickers together, so building a new picker also changes what an
 * older one reports. The fixture's page holds the pickers, the driver picks rows on them, and the
 * callbacks append to lists that the tests compare with the expected texts.
 */
#include "screen/ui_picker_view_block.h"

#include <gtest/gtest.h>

#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"

namespace mw {
namespace ui_picker_view_block_test {
namespace {

class PickerViewBlockTest : public kit::testing::TestCase {
  protected:
    // A picker placed on a page, as its caller places it.
    std::shared_ptr<kit::PickerView> place(std::shared_ptr<kit::PickerView> picker, double top = 451) {
        // With the default top the picker ends at 451 + 216 = 667, the bottom of the page. A
        // second picker placed at 0 ends at 216, so the two do not overlap.
        picker->setFrame(kit::Rect(0, top, 375, 216));
        page->addSubview(picker);
        return picker;
    }

    std::shared_ptr<kit::View> page = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
    kit::testing::Driver driver{page};
    std::vector<std::string> picked;
};

TEST_F(PickerViewBlockTest, OneColumnOfTheTextsReportingThePick) {
    // This has to come before the first picker is built, because building one stores its texts.
    EXPECT_FALSE(PickerViewBlock::content().has_value());
    const std::vector<std::string> banks = {"中国银行", "工商银行", "建设银行"};
    const auto picker = place(PickerViewBlock::pickerViewWithContent(
        banks, page, [this](const std::string& text) { picked.push_back(text); }));
    EXPECT_TRUE(picker->showsSelectionIndicator);
    EXPECT_EQ(picker->superview(), page);  // placed by the caller only
    EXPECT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->visibleTitles(0).front(), "中国银行");

    ASSERT_TRUE(driver.pickRow(picker, 1));
    EXPECT_EQ(picked, (std::vector<std::string>{"工商银行"}));

    // The texts are stored at once, and outlive a restart.
    EXPECT_EQ(PickerViewBlock::content(), banks);
    kit::UserDefaults::standard().reload();
    EXPECT_EQ(PickerViewBlock::content(), banks);
}

TEST_F(PickerViewBlockTest, TheLatestPickerDecidesWhatEveryPickerShowsAndTells) {
    std::vector<std::string> first;
    const auto older =
        place(PickerViewBlock::pickerViewWithContent({"1个月", "3个月", "6个月"}, page,
                                                     [&](const std::string& text) { first.push_back(text); }),
              0);
    ASSERT_EQ(older->numberOfRowsInComponent(0), 3);  // loaded before the newer picker came
    const auto newer = place(PickerViewBlock::pickerViewWithContent(
        {"按月付息", "等额本息"}, page, [this](const std::string& text) { picked.push_back(text); }));

    // The older wheel still has its three rows, but the row number is looked up in the newer
    // texts: row 1 gives the second of them, and the newer callback gets it.
    ASSERT_TRUE(driver.pickRow(older, 1));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(picked, (std::vector<std::string>{"等额本息"}));

    // A row the stored texts no longer have reports nothing.
    ASSERT_TRUE(driver.pickRow(older, 2));
    // Row 2 exists on the older wheel, while the newer texts end at row 1, so the count stays at
    // one.
    EXPECT_EQ(picked.size(), 1u);

    // Only the reload makes the older picker count its rows again, from 3 down to 2.
    older->reloadAllComponents();
    EXPECT_EQ(older->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(older->visibleTitles(0), (std::vector<std::string>{"按月付息", "等额本息"}));
    ASSERT_TRUE(driver.pickRow(newer, 0));
    EXPECT_EQ(picked.back(), "按月付息");
}

TEST_F(PickerViewBlockTest, APickerWithoutABlockReportsNothing) {
    place(PickerViewBlock::pickerViewWithContent(
        {"a", "b"}, page, [this](const std::string& text) { picked.push_back(text); }));
    // The null callback takes the place of the one before it. If the earlier one were kept,
    // picking row 1 would put "d" into picked.
    const auto silent = place(PickerViewBlock::pickerViewWithContent({"c", "d"}, page, nullptr));
    ASSERT_TRUE(driver.pickRow(silent, 1));
    EXPECT_TRUE(picked.empty());
}

}  // namespace
}  // namespace ui_picker_view_block_test
}  // namespace mw
