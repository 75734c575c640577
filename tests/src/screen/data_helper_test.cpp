/*
 * Checks the small helpers of DataHelper: scaling pictures, measuring text, reading bundle
 * information and clearing a table's footer. Expected sizes are mostly plain numbers, so a change
 * in rounding or in the spare half point shows up here. The picture and table helpers must also
 * accept null.
 */
#include "screen/data_helper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"
#include "kit/ui/color.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/view.h"

namespace mw {
namespace data_helper_test {
namespace {

class DataHelperTest : public kit::testing::TestCase {};

TEST_F(DataHelperTest, ScalesPictures) {
    const auto wide = kit::Image::withSize({400, 200}, "wide");
    const auto tall = kit::Image::withSize({200, 400}, "tall");
    EXPECT_EQ(DataHelper::scaleImageToScale(wide, 0.5)->size(), (kit::Size{200, 100}));
    // The shorter side is brought down to the given length and the other follows: 100 / 200 = 0.5,
    // so 400×200 becomes 200×100. A picture is not enlarged, as the 300 case shows.
    EXPECT_EQ(DataHelper::scaleImageToMinSize(wide, 100)->size(), (kit::Size{200, 100}));
    EXPECT_EQ(DataHelper::scaleImageToMinSize(tall, 100)->size(), (kit::Size{100, 200}));
    EXPECT_EQ(DataHelper::scaleImageToMinSize(wide, 200)->size(),
              (kit::Size{400, 200}));  // already small enough
    EXPECT_EQ(DataHelper::scaleImageToMinSize(wide, 300)->size(), (kit::Size{400, 200}));
    EXPECT_EQ(DataHelper::scaleImageToMinSize(tall, 100)->name(), "tall");
    EXPECT_EQ(DataHelper::scaleImageToScale(nullptr, 2), nullptr);
    EXPECT_EQ(DataHelper::scaleImageToMinSize(nullptr, 2), nullptr);
}

TEST_F(DataHelperTest, MeasuresWithHalfAPointToSpare) {
    const kit::Font font = kit::Font::systemFont(16);
    // Two characters of 16 make 32, plus the spare 0.5.
    EXPECT_EQ(DataHelper::widthWithString("返回", font), 32.5);
    EXPECT_EQ(DataHelper::widthWithString("abc", kit::Font::systemFont(13)),
              std::ceil(kit::textWidth("abc", kit::Font::systemFont(13))) + 0.5);
    // At 16 each, four characters fit in 64, so eight take two lines: 40 high, plus 0.5. Empty
    // text has no line and keeps just the 0.5.
    EXPECT_EQ(DataHelper::heightWithString("中文字符中文字符", font, 64), 40.5);
    EXPECT_EQ(DataHelper::heightWithString("", font, 64), 0.5);
}

TEST_F(DataHelperTest, BundleInformation) {
    EXPECT_EQ(DataHelper::getAppCurrentVersion(), "1.0.0");
    EXPECT_EQ(DataHelper::getBundleIdentifier(), "com.marrowell.client");
}

TEST_F(DataHelperTest, HidesTheSeparatorsBelowTheLastRow) {
    // The footer is the means: an empty, clear view set below the last row.
    auto table = kit::make<kit::TableView>(kit::Rect{{0, 0}, {320, 480}});
    DataHelper::setExtraCellLineHidden(table);
    ASSERT_NE(table->tableFooterView(), nullptr);
    EXPECT_EQ(table->tableFooterView()->backgroundColor, kit::Color::clear());
    EXPECT_EQ(table->tableFooterView()->subviews().size(), 0u);
    DataHelper::setExtraCellLineHidden(nullptr);  // nothing to do, no crash
}

}  // namespace
}  // namespace data_helper_test
}  // namespace mw
