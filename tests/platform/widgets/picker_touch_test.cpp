/*
 * Turns the wheels of a picker view and a date picker with simulated touches and checks the rows
 * and dates they settle on. WheelForm is data source, delegate and target at once: it logs picks
 * from the picker and counts value changes from the date picker. The fixture puts a fresh form in
 * a window under a fixed clock before each test. Touch points are in window coordinates, so moving
 * a frame or changing a row height means reworking the numbers in the cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/date_picker.h"
#include "kit/ui/picker_view.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/touch_screen.h"

namespace kit {
namespace picker_touch_test {
namespace {

using Picks = std::vector<std::pair<int, int>>;

// A form of wheels, in window coordinates:
//   y 100…260  a picker inside a scroll view that scrolls vertically: a
//              column of ten 32-point rows (x 0…187.5) and one of six
//              40-point rows (x 187.5…375); its centre line is y 180
//   y 400…560  a date picker (year, month, day) in GMT+8, from 2024-01-15
//              to 2025-06-30; its centre line is y 480
class WheelForm : public ViewController, public PickerViewDataSource, public PickerViewDelegate {
  public:
    void viewDidLoad() override {
        auto self = sharedAs<WheelForm>();
        scroll = make<ScrollView>(Rect(0, 100, 375, 300));
        // With 1000 points of content in a 300-point frame the scroll view has room to move.
        // Without that room, an offset of 0 after the drags would not show that the picker kept
        // them.
        scroll->setContentSize({375, 1000});
        view()->addSubview(scroll);
        picker = make<PickerView>(Rect(0, 0, 375, 160));
        // The casts give the picker its two interface pointers, which share ownership with the
        // form itself.
        picker->setDataSource(std::static_pointer_cast<PickerViewDataSource>(self));
        picker->setDelegate(std::static_pointer_cast<PickerViewDelegate>(self));
        scroll->addSubview(picker);

        dates = make<DatePicker>(Rect(0, 400, 375, 160));
        dates->datePickerMode = DatePickerMode::Date;
        dates->timeZone = TimeZone::gmt8();
        dates->setMinimumDate(parseDate("2024-01-15", "yyyy-MM-dd", TimeZone::gmt8()));
        dates->setMaximumDate(parseDate("2025-06-30", "yyyy-MM-dd", TimeZone::gmt8()));
        dates->addTarget(self, &WheelForm::dateChanged, ControlEvent::ValueChanged);
        view()->addSubview(dates);
    }
    void dateChanged() { ++dateChanges; }

    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? 10 : 6; }
    std::string titleForRow(PickerView&, int row, int component) override {
        return (component == 0 ? "r" : "c") + std::to_string(row);
    }
    std::optional<double> rowHeightForComponent(PickerView&, int component) override {
        // Without a height of its own the first column gets the default, which the dump test pins
        // at 32 points.
        if (component == 1) return 40;
        return std::nullopt;
    }
    void didSelectRow(PickerView&, int row, int component) override { picks.push_back({component, row}); }

    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<PickerView> picker;
    std::shared_ptr<DatePicker> dates;
    Picks picks;
    int dateChanges = 0;
};

class PickerTouchTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        // The date wheels start from this day: two rows on from 2024-03-01 gives the 2024-03-03 of
        // the first date case. Clock, bounds and shownDate() all use GMT+8, so no day shifts
        // between zones.
        clock().set(parseDate("2024-03-01 09:30", "yyyy-MM-dd HH:mm", TimeZone::gmt8()).value());
        window = make<Window>();
        window->setRootViewController(form);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    void TearDown() override { Application::shared().reset(); }

    std::string shownDate() const { return formatDate(form->dates->date(), "yyyy-MM-dd", TimeZone::gmt8()); }

    std::shared_ptr<WheelForm> form = make<WheelForm>();
    std::shared_ptr<Window> window;
};

TEST_F(PickerTouchTest, ADragTurnsTheColumnByWholeRowsToTheNearestAndStopsAtItsEnds) {
    struct Case {
        std::string what;
        int component;
        double dy;
        int row;
    };
    // Each drag starts with the column on row 3.
    const std::vector<Case> cases = {
        {"up two rows", 0, -64, 5},
        {"down two rows", 0, 64, 1},
        {"up a row and a quarter settles one on", 0, -40, 4},
        {"up a row and a half and more settles two on", 0, -50, 5},
        {"a little way settles back on the same row", 0, -10, 3},
        {"far up stops at the last row", 0, -1000, 9},
        {"far down stops at the first row", 0, 1000, 0},
        {"up 80 on the 40-point column is two rows", 1, -80, 5},
        {"down 50 on the 40-point column is one row", 1, 50, 2},
    };
    // The travel divided by the row height, rounded, gives the rows to turn, and an upward drag
    // raises the row. For example -50 / 32 is about -1.56, so two rows on from 3 is 5; 50 / 40 is
    // 1.25, so one row back is 2. A drag of -1000 would reach row 34 and is held at 9.
    for (const auto& c : cases) {
        form->picker->selectRow(3, 0, false);
        form->picker->selectRow(3, 1, false);
        form->picks.clear();
        const double x = c.component == 0 ? 100 : 300;
        // The finger also drifts 2 points sideways, which must not stop the turn, and on the long
        // drags it ends far outside the picker while the column still follows it.
        EXPECT_TRUE(TouchScreen::drag(*window, {x, 170}, {x + 2, 170 + c.dy})) << c.what;
        // One pick per gesture, of the dragged column only.
        EXPECT_EQ(form->picks, (Picks{{c.component, c.row}})) << c.what;
        EXPECT_EQ(form->picker->selectedRowInComponent(c.component), c.row) << c.what;
        EXPECT_EQ(form->picker->selectedRowInComponent(1 - c.component), 3) << c.what;
    }
    // The picker kept every drag from the scroll view that holds it.
    EXPECT_EQ(form->scroll->contentOffset().y, 0);

    // A sideways drag is no turn: it goes on up the chain.
    form->picks.clear();
    // 200 points across against 5 down makes this a horizontal gesture. Its result is left
    // unchecked, as it depends on what lies up the chain; what counts is that no row is picked.
    TouchScreen::drag(*window, {100, 170}, {300, 175});
    EXPECT_TRUE(form->picks.empty());
}

TEST_F(PickerTouchTest, ATapOnARowAboveOrBelowTheCentreTurnsItThere) {
    form->picker->selectRow(3, 0, false);
    struct Case {
        std::string what;
        double y;
        Picks picks;
        int row;
    };
    // The cases build on one another: the row goes 3, 5, 4, 4, 3. The centre row is 32 points high
    // around y 180, so it spans 164 to 196. A tap at 185 falls inside it, while 180 - 17 = 163 is
    // just past its edge and counts as the row above.
    const std::vector<Case> cases = {
        {"two rows below the centre", 180 + 2 * 32, {{0, 5}}, 5},
        {"one row above it", 180 - 32, {{0, 4}}, 4},
        {"on the centre row, nothing turns", 185, {}, 4},
        {"just above the centre row", 180 - 17, {{0, 3}}, 3},
    };
    for (const auto& c : cases) {
        form->picks.clear();
        EXPECT_TRUE(TouchScreen::tap(*window, {100, c.y})) << c.what;
        EXPECT_EQ(form->picks, c.picks) << c.what;
        EXPECT_EQ(form->picker->selectedRowInComponent(0), c.row) << c.what;
    }
    // Above the first row there is nothing to turn to.
    form->picker->selectRow(0, 0, false);
    form->picks.clear();
    // The tap is taken by the picker and returns true even though there is no row at that place.
    EXPECT_TRUE(TouchScreen::tap(*window, {100, 180 - 2 * 32}));
    EXPECT_TRUE(form->picks.empty());
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 0);
    // The second column's rows are 40 high.
    EXPECT_TRUE(TouchScreen::tap(*window, {300, 180 + 45}));
    EXPECT_EQ(form->picks, (Picks{{1, 1}}));
}

TEST_F(PickerTouchTest, TheDumpFollowsTheTurnedColumns) {
    TouchScreen::drag(*window, {100, 170}, {100, 170 - 5 * 32});
    const Json dump = form->picker->dump();
    const Json& first = dump["components"][0];
    EXPECT_EQ(first["selectedRow"], 5);
    // Five 32-point rows fill the 160-point height, so with row 5 in the centre the window starts
    // two rows earlier, at 3, and ends at 7.
    EXPECT_EQ(first["firstVisibleRow"], 3);
    EXPECT_EQ(first["titles"], Json::array({"r3", "r4", "r5", "r6", "r7"}));
    EXPECT_EQ(first["rowHeight"], 32.0);
    EXPECT_EQ(first["x"], 0.0);
    EXPECT_EQ(first["width"], 187.5);
    const Json& second = dump["components"][1];
    EXPECT_EQ(second["rowHeight"], 40.0);
    EXPECT_EQ(second["x"], 187.5);
}

TEST_F(PickerTouchTest, AHiddenOrUntouchablePickerTurnsForNoFinger) {
    form->picker->hidden = true;
    TouchScreen::drag(*window, {100, 170}, {100, 100});
    TouchScreen::tap(*window, {100, 180 + 32});
    // The drag went to the scroll view beneath.
    EXPECT_EQ(form->scroll->contentOffset().y, 70);
    // The picker moves with the scrolled content, so the offset has to return to 0 before window y
    // 180 is its centre line again.
    form->scroll->setContentOffset({0, 0});
    form->picker->hidden = false;
    form->picker->userInteractionEnabled = false;
    TouchScreen::drag(*window, {100, 170}, {100, 100});
    TouchScreen::tap(*window, {100, 180 + 32});
    // The log was never cleared in between, so this covers both the hidden and the untouchable
    // half.
    EXPECT_TRUE(form->picks.empty());
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 0);
}

TEST_F(PickerTouchTest, TheDateWheelsTurnTheDateWithinItsBounds) {
    struct Case {
        std::string what;
        Point from;
        double dy;
        std::string date;
        // The total of ValueChanged events since the form loaded, not the number for one case. It
        // stays at 3 when the day springs back to the bound, since the date ends where it was.
        int changes;
    };
    // Columns of 125 points: year, month, day. Each case goes on from the one before.
    const std::vector<Case> cases = {
        {"the day up two rows", {300, 470}, -64, "2024-03-03", 1},
        {"the month down one row", {200, 470}, 32, "2024-02-03", 2},
        {"the month down past the first month stops at the lower bound", {200, 470}, 320, "2024-01-15", 3},
        {"the day at the bound, turned further down, stays", {300, 470}, 64, "2024-01-15", 3},
        {"the day up to the 31st", {300, 470}, -16 * 32, "2024-01-31", 4},
        {"into a shorter month the day becomes its last", {200, 470}, -32, "2024-02-29", 5},
        {"the year past its last row stops at the upper bound's year", {50, 470}, -5 * 32, "2025-02-28", 6},
        {"the month up past the upper bound comes back to it", {200, 470}, -8 * 32, "2025-06-30", 7},
    };
    // A turned wheel first stops at its own ends, then the date is fitted to the month and the
    // bounds. Ten rows down from February stop at January, and 2024-01-03 is raised to 2024-01-15.
    // Eight rows up from February 2025 give October, past the maximum, so the date falls back to
    // 2025-06-30.
    for (const auto& c : cases) {
        EXPECT_TRUE(TouchScreen::drag(*window, c.from, {c.from.x, c.from.y + c.dy})) << c.what;
        EXPECT_EQ(shownDate(), c.date) << c.what;
        EXPECT_EQ(form->dateChanges, c.changes) << c.what;
    }

    // A tap a row above the centre of the day wheel turns it back a day.
    EXPECT_TRUE(TouchScreen::tap(*window, {300, 480 - 32}));
    EXPECT_EQ(shownDate(), "2025-06-29");
    EXPECT_EQ(form->dateChanges, 8);

    // Copied by value, because the dump it is taken from is a temporary that ends with this
    // statement.
    const Json wheels = form->dates->dump()["components"];
    ASSERT_EQ(wheels.size(), 3u);
    EXPECT_EQ(wheels[0]["rows"], 2);  // 2024 and 2025
    EXPECT_EQ(wheels[0]["selectedRow"], 1);
    // The month wheel still lists 07 and 08, beyond the upper bound of June: the bounds limit the
    // date, not the rows on this wheel.
    EXPECT_EQ(wheels[1]["titles"], Json::array({"04", "05", "06", "07", "08"}));
    // Rows count from 0, so the 29th is row 28.
    EXPECT_EQ(wheels[2]["selectedRow"], 28);

    // A disabled picker turns for no finger and sends nothing.
    form->dates->setEnabled(false);
    TouchScreen::drag(*window, {300, 470}, {300, 400});
    TouchScreen::tap(*window, {300, 480 + 32});
    EXPECT_EQ(shownDate(), "2025-06-29");
    EXPECT_EQ(form->dateChanges, 8);
}

}  // namespace
}  // namespace picker_touch_test
}  // namespace kit
