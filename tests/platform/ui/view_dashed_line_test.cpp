#include <gtest/gtest.h>

#include "kit/ui/view.h"

namespace view_dashed_line_test {
namespace {

using kit::Json;

// A separator's dashes: kept on the layer as set, in the order laid, and
// written into the view's dump for the browser to draw; a view without any
// dumps no member for them.
TEST(ViewDashedLineTest, DashedLinesAreKeptInOrderAndDumped) {
    auto line = kit::make<kit::View>(kit::Rect(15, 0, 345, 1));
    EXPECT_FALSE(line->dump().contains("dashedLines"));

    kit::DashedLine dashes;
    dashes.from = {0, 0};
    dashes.to = {345, 0};
    dashes.strokeColor = kit::Color::rgb(192, 194, 207);
    dashes.lineWidth = 1;
    dashes.dashPattern = {3, 3};
    line->layer.dashedLines.push_back(dashes);
    kit::DashedLine solid;
    solid.to = {0, 1};
    solid.lineWidth = 0.5;
    line->layer.dashedLines.push_back(solid);

    ASSERT_EQ(line->layer.dashedLines.size(), 2u);
    EXPECT_EQ(line->layer.dashedLines[0], dashes);
    const Json dump = line->dump();
    ASSERT_TRUE(dump.contains("dashedLines"));
    ASSERT_EQ(dump["dashedLines"].size(), 2u);
    const Json& first = dump["dashedLines"][0];
    EXPECT_EQ(first["from"], Json::array({0.0, 0.0}));
    EXPECT_EQ(first["to"], Json::array({345.0, 0.0}));
    EXPECT_EQ(first["stroke"], kit::colorJson(kit::Color::rgb(192, 194, 207)));
    EXPECT_EQ(first["lineWidth"], 1.0);
    EXPECT_EQ(first["pattern"], Json::array({3.0, 3.0}));
    // Without a pattern the line is stroked whole, in the default black.
    const Json& second = dump["dashedLines"][1];
    EXPECT_EQ(second["pattern"], Json::array());
    EXPECT_EQ(second["stroke"], kit::colorJson(kit::Color::blackColor()));
    EXPECT_EQ(second["lineWidth"], 0.5);

    line->layer.dashedLines.clear();
    EXPECT_FALSE(line->dump().contains("dashedLines"));
}

}  // namespace
}  // namespace view_dashed_line_test
