/*
 * Checks two progress bars, one with a pop-up label and one striped, against the same table of
 * values and then one by one. Both hold their progress between 0 and 1 and derive text and
 * geometry from it: the pop-up label is placed over the end of the progress, and the striped bar
 * computes a filled rectangle. Their dumps are checked too, including which keys are left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/label.h"
#include "kit/widgets/pop_up_progress_view.h"
#include "kit/widgets/striped_progress_view.h"

namespace kit::testing {
namespace progress_view_test {
namespace {

struct Value {
    double set;
    // The value as stored, which is not rounded with the text: 0.996 stays 0.996 while the label
    // reads 100%. NaN is neither below 0 nor above 1, yet has to end up as 0.
    double kept;
    const char* text;
};

// Out-of-range values are held at the ends; the text is the rounded percentage.
const std::vector<Value> kValues = {
    {-0.2, 0, "0%"},        {0, 0, "0%"},     {0.45, 0.45, "45%"},
    {0.996, 0.996, "100%"}, {1.3, 1, "100%"}, {NAN, 0, "0%"},
};

class ProgressViewTest : public TestCase {};

TEST_F(ProgressViewTest, BothBarsClampTheirValueAndReadItAsAPercentage) {
    auto popUp = make<PopUpProgressView>(Rect(10, 115, 200, 10));
    auto striped = make<StripedProgressView>(Rect(15, 70, 265, 4));
    striped->showsText = true;
    for (const Value& v : kValues) {
        popUp->setProgress(v.set);
        striped->setProgress(v.set, true);
        EXPECT_EQ(popUp->progress(), v.kept) << v.set;
        EXPECT_EQ(popUp->popUpText(), v.text) << v.set;
        EXPECT_EQ(popUp->popUpLabel()->text(), v.text) << v.set;
        EXPECT_EQ(striped->progress(), v.kept) << v.set;
        EXPECT_EQ(striped->text(), v.text) << v.set;
        // The filled width uses the stored value, so 0.45 gives 119.25 of 265 points and 1.3 fills
        // the bar without running over.
        EXPECT_DOUBLE_EQ(striped->progressRect().width(), 265 * v.kept) << v.set;
    }
    EXPECT_TRUE(striped->lastProgressAnimated());
}

TEST_F(ProgressViewTest, PopUpShowsOnlyWhenAskedAndSitsOverTheProgressEnd) {
    auto host = make<View>(Rect(0, 0, 320, 300));
    auto bar = make<PopUpProgressView>(Rect(10, 115, 200, 10));
    host->addSubview(bar);
    Driver driver{host};
    bar->setProgress(0.45);
    EXPECT_FALSE(bar->isPopUpViewVisible());
    EXPECT_FALSE(bar->popUpLabel()->isVisibleInTree());

    bar->setPopUpViewColor(Color::rgb(255, 142, 93));
    bar->setFont(Font::systemFont(10));
    bar->showPopUpViewAnimated(true);
    auto label = bar->popUpLabel();
    EXPECT_TRUE(label->isVisibleInTree());
    EXPECT_EQ(driver.findByText("45%"), label);
    EXPECT_EQ(label->font(), Font::systemFont(10));
    EXPECT_EQ(label->backgroundColor, Color::rgb(255, 142, 93));
    // The label's frame is in the bar's own coordinates: 0.45 * 200 puts its middle at x 90,
    // whatever the bar's offset of 10, and a negative bottom edge means that it floats above the
    // bar.
    const Rect popUp = label->frame();
    EXPECT_DOUBLE_EQ(popUp.midX(), 90);
    EXPECT_EQ(popUp.maxY(), -PopUpProgressView::kPopUpGap);

    // At the ends it stays over the bar.
    bar->setProgress(0);
    // Centred on the progress, the label would hang half outside the bar at either end, so its
    // left edge is held at 0 and its right edge at 200.
    EXPECT_EQ(label->frame().x(), 0);
    bar->setProgress(1);
    EXPECT_EQ(label->frame().maxX(), 200);
    EXPECT_EQ(label->text(), "100%");

    const Json dump = bar->dump();
    EXPECT_EQ(dump["progress"], 1.0);
    EXPECT_EQ(dump["text"], "100%");
    EXPECT_EQ(dump["popUpVisible"], true);

    bar->hidePopUpViewAnimated(false);
    EXPECT_TRUE(label->hidden);
    EXPECT_EQ(bar->dump()["popUpVisible"], false);
}

TEST_F(ProgressViewTest, StripedBarDumpsItsLookAndTextOnlyWhenShown) {
    auto bar = make<StripedProgressView>(Rect(15, 70, 265, 4));
    bar->progressColor = Color::rgb(0x18, 0xb1, 0x5f);
    bar->flat = true;
    bar->setProgress(0.5);
    Json dump = bar->dump();
    EXPECT_EQ(dump["class"], "StripedProgressView");
    EXPECT_EQ(dump["progress"], 0.5);
    EXPECT_FALSE(dump.contains("text"));
    EXPECT_EQ(dump["flat"], true);
    EXPECT_FALSE(dump.contains("stripesAnimated"));
    EXPECT_EQ(dump["progressRect"], Json::array({0.0, 0.0, 132.5, 4.0}));
    EXPECT_TRUE(dump.contains("trackColor"));

    // The track colour is optional and set by default; once emptied, its key disappears from the
    // dump instead of showing a blank value.
    bar->trackColor.reset();
    bar->showsText = true;
    bar->progressInset = 1;
    // A dump is a snapshot, so it has to be taken again to show the changes above.
    dump = bar->dump();
    EXPECT_EQ(dump["text"], "50%");
    EXPECT_FALSE(dump.contains("trackColor"));
    // The inset of 1 comes off all four sides before the progress is applied: (265 - 2) * 0.5 =
    // 131.5 wide and 4 - 2 = 2 high, starting at 1, 1.
    EXPECT_EQ(dump["progressRect"], Json::array({1.0, 1.0, 131.5, 2.0}));
}

}  // namespace
}  // namespace progress_view_test
}  // namespace kit::testing
