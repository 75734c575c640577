/*
 * Checks that a slider keeps its value within its range, stays silent when set from code and
 * reports when a user drags it. The range tests use bare sliders. The others share a fixture that
 * places a slider from 100 to 1000 under a root view, where the driver drags it as a finger would.
 * A panel registered for value changes collects the amounts, so an empty list means that nothing
 * was reported.
 */
#include "kit/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"

namespace slider_test {
namespace {

using kit::Rect;
using kit::Slider;

// An amount panel as the tender screens build it: the slider's value-changed
// puts the whole amount into the field.
struct AmountPanel : kit::Object {
    // Truncation drops the fraction, so 750.5 is collected as 750 while the slider itself keeps
    // 750.5.
    void sliderChange(Slider& slider) { amounts.push_back(static_cast<int>(std::trunc(slider.value()))); }
    std::vector<int> amounts;
};

class SliderTest : public kit::testing::TestCase {
  protected:
    // The order matters because a new slider's maximum is 1. Setting the minimum to 100 takes the
    // maximum up to 100, the next call widens it to 1000, and the value is set once the range is
    // final.
    void SetUp() override {
        root->addSubview(slider);
        slider->setMinimumValue(100);
        slider->setMaximumValue(1000);
        slider->setValue(100);
        slider->addTarget(panel, &AmountPanel::sliderChange, kit::ControlEvent::ValueChanged);
    }

    std::shared_ptr<kit::View> root = kit::make<kit::View>(Rect(0, 0, 375, 667));
    std::shared_ptr<Slider> slider = kit::make<Slider>(Rect(50, 35, 275, 15));
    std::shared_ptr<AmountPanel> panel = kit::make<AmountPanel>();
    // Has to be declared after root, since members are initialised in the order of their
    // declaration.
    kit::testing::Driver driver{root};
};

TEST(SliderRangeTest, TheValueStaysWithinTheRangeWhateverIsSet) {
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        double value;
        double expectedMinimum;
        double expectedMaximum;
        double expectedValue;
    };
    // The values come back exactly: 350.5 is not rounded to a step, and a clamped value equals the
    // bound itself. In the last row a minimum of 1000 lifts the maximum to 1000, a maximum of 500
    // pulls both down to 500, and 700 is then clamped to 500.
    const Case cases[] = {
        {"inside", 100, 1000, 350.5, 100, 1000, 350.5},
        {"below", 100, 1000, 99.99, 100, 1000, 100},
        {"above", 100, 1000, 1000.01, 100, 1000, 1000},
        {"negative range", -50, -10, 0, -50, -10, -10},
        {"one point", 200, 200, 1, 200, 200, 200},
        // A minimum set above the maximum takes the maximum along, and the
        // lower maximum set next brings the minimum back down with it.
        {"inverted", 1000, 500, 700, 500, 500, 500},
    };
    for (const auto& c : cases) {
        for (const bool animated : {false, true}) {
            auto slider = kit::make<Slider>();
            int reports = 0;
            // Listens for all events, not just value changes, so a report of another kind from a
            // setter would be counted too.
            slider->addAction([&](kit::Control&) { ++reports; }, kit::ControlEvent::AllEvents);
            slider->setMinimumValue(c.minimum);
            slider->setMaximumValue(c.maximum);
            // With animation the new value can be read at once; the clock is not advanced before
            // the checks.
            slider->setValue(c.value, animated);
            EXPECT_EQ(slider->minimumValue(), c.expectedMinimum) << c.name;
            EXPECT_EQ(slider->maximumValue(), c.expectedMaximum) << c.name;
            EXPECT_EQ(slider->value(), c.expectedValue) << c.name << (animated ? " animated" : "");
            EXPECT_EQ(reports, 0) << c.name;  // code never reports
        }
    }
}

TEST(SliderRangeTest, MovingABoundPastTheValueClampsIt) {
    auto slider = kit::make<Slider>();
    EXPECT_EQ(slider->maximumValue(), 1);
    slider->setMaximumValue(1000);
    slider->setValue(600);
    slider->setMaximumValue(400);
    EXPECT_EQ(slider->value(), 400);
    // 450 lies above the maximum of 400, so the maximum is taken up to 450, and the value of 400
    // follows into a range of one point.
    slider->setMinimumValue(450);
    EXPECT_EQ(slider->value(), 450);
    EXPECT_EQ(slider->maximumValue(), 450);
    // Widening the range again leaves the value where it is.
    slider->setMaximumValue(2000);
    slider->setMinimumValue(0);
    // The slider does not remember the 600 set earlier; a clamped value is the value from then on.
    EXPECT_EQ(slider->value(), 450);
}

TEST_F(SliderTest, AContinuousDragReportsEveryValueOnTheWayAndTheEndsOnce) {
    // Without a step count the drag takes four moves, (500 - 100) / 4 = 100 apart, and each one
    // changes the value.
    EXPECT_TRUE(driver.slide(slider, 500));
    EXPECT_EQ(panel->amounts, (std::vector<int>{200, 300, 400, 500}));

    // Past the maximum: the thumb stops at the end, which reports once.
    panel->amounts.clear();
    // Three moves of 300 from 500 aim at 800, 1100 and 1400. The second is clamped to 1000, and
    // the third changes nothing and so adds no report.
    EXPECT_TRUE(driver.slide(slider, 1400, 3));
    EXPECT_EQ(panel->amounts, (std::vector<int>{800, 1000}));
    EXPECT_EQ(slider->value(), 1000);

    // Dragged against the end it already sits at: nothing changes, nothing reports.
    panel->amounts.clear();
    EXPECT_TRUE(driver.slide(slider, 5000));
    EXPECT_TRUE(panel->amounts.empty());

    // Back below the minimum.
    EXPECT_TRUE(driver.slide(slider, 0, 2));
    // Two moves from 1000 towards 0 aim at 500 and 0, and the second is clamped to the minimum of
    // 100.
    EXPECT_EQ(panel->amounts, (std::vector<int>{500, 100}));
    EXPECT_FALSE(slider->isHighlighted());
    EXPECT_FALSE(slider->isTracking());
}

TEST_F(SliderTest, ANonContinuousSliderReportsOnlyAtReleaseAndOnlyAChange) {
    slider->continuous = false;
    // Five moves, yet one report, made at release with the final value.
    EXPECT_TRUE(driver.slide(slider, 750.5, 5));
    EXPECT_EQ(panel->amounts, std::vector<int>{750});
    EXPECT_EQ(slider->value(), 750.5);

    // Out and back to where it started: no change at release.
    panel->amounts.clear();
    // Calls the slider's own entry points instead of the driver, so the list can be checked before
    // the release as well as after it. The release counts as a change only against the value at
    // the start of the drag, 750.5.
    slider->beginDrag();
    slider->dragTo(900);
    slider->dragTo(750.5);
    EXPECT_TRUE(panel->amounts.empty());
    slider->endDrag();
    EXPECT_TRUE(panel->amounts.empty());
}

TEST_F(SliderTest, StepButtonsSetTheValueFromCodeWithoutAReport) {
    // What a minus or plus button does: one step, animated, clamped by the slider.
    slider->setValue(slider->value() - 1, true);
    // 100 - 1 = 99 is clamped back to the minimum. Below, 999.5 + 1 = 1000.5 is clamped to 1000.
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(999.5);
    slider->setValue(slider->value() + 1, true);
    EXPECT_EQ(slider->value(), 1000);
    EXPECT_TRUE(panel->amounts.empty());
}

TEST_F(SliderTest, ADragIsRefusedWhereATapWouldBe) {
    // Each obstacle comes with its undoing, so the cases share one slider and are still tested one
    // at a time.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> restore;
    };
    // Spans the full width from 0 to 100, and the slider lies between 35 and 50. Added to the root
    // after the slider, it is in front and takes the touch.
    auto cover = kit::make<kit::View>(Rect(0, 0, 375, 100));
    const Case cases[] = {
        {"hidden", [&] { slider->hidden = true; }, [&] { slider->hidden = false; }},
        {"disabled", [&] { slider->setEnabled(false); }, [&] { slider->setEnabled(true); }},
        {"takes no touches", [&] { slider->userInteractionEnabled = false; },
         [&] { slider->userInteractionEnabled = true; }},
        {"hidden ancestor", [&] { root->hidden = true; }, [&] { root->hidden = false; }},
        {"covered", [&] { root->addSubview(cover); }, [&] { cover->removeFromSuperview(); }},
    };
    for (const auto& c : cases) {
        c.spoil();
        EXPECT_FALSE(driver.slide(slider, 500)) << c.name;
        EXPECT_EQ(slider->value(), 100) << c.name;
        c.restore();
    }
    EXPECT_TRUE(panel->amounts.empty());
    EXPECT_FALSE(driver.slide(nullptr, 500));

    // A disabled slider ignores the entry points themselves too.
    slider->setEnabled(false);
    // These calls skip the driver and its checks, so the refusal has to come from the slider.
    slider->beginDrag();
    slider->dragTo(500);
    slider->endDrag();
    EXPECT_EQ(slider->value(), 100);
}

TEST_F(SliderTest, TheDumpShowsRangeValueAndColours) {
    slider->minimumTrackTintColor = kit::Color::rgb(255, 142, 93);
    slider->thumbTintColor = kit::Color::rgb(255, 142, 93);
    slider->maximumTrackTintColor = kit::Color::rgb(230, 230, 230);
    slider->setValue(250.25);
    const kit::Json dump = slider->dump();
    EXPECT_EQ(dump["class"], "UISlider");
    EXPECT_EQ(dump["value"], 250.25);
    EXPECT_EQ(dump["minimumValue"], 100);
    EXPECT_EQ(dump["maximumValue"], 1000);
    EXPECT_EQ(dump["minimumTrackTintColor"], dump["thumbTintColor"]);
    EXPECT_EQ(dump["maximumTrackTintColor"], kit::Json::array({230 / 255.0, 230 / 255.0, 230 / 255.0, 1.0}));
    // The dump mentions "continuous" just when it is off; the usual setting is left out.
    EXPECT_FALSE(dump.contains("continuous"));
    slider->continuous = false;
    EXPECT_EQ(slider->dump()["continuous"], false);
    EXPECT_EQ(driver.findByClass("UISlider"), slider);
}

}  // namespace
}  // namespace slider_test
