#include "kit/ui/date_picker.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/date_format.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/view_controller.h"

namespace kit {
namespace date_picker_test {
namespace {

double at(const char* text, const TimeZone& zone = TimeZone::gmt8()) {
    return parseDate(text, "yyyy-MM-dd HH:mm", zone).value();
}

// A date-range filter: the picker writes the day it shows, in the device's
// zone, into the bound being edited, and remembers it was turned.
class DateFilter : public ViewController {
  public:
    void viewDidLoad() override {
        picker = make<DatePicker>(Rect(0, 20, 375, 260));
        picker->datePickerMode = DatePickerMode::Date;
        picker->timeZone = TimeZone::named("GMT+8");
        picker->localeIdentifier = "zh_CN";
        picker->addTarget(sharedAs<DateFilter>(), &DateFilter::datePickerValueChanged,
                          ControlEvent::ValueChanged);
        view()->addSubview(picker);
    }
    void datePickerValueChanged(DatePicker& sender) {
        isTime = 1;
        ++changes;
        startTime = formatDate(sender.date(), "yyyy-MM-dd", TimeZone::device());
    }

    std::shared_ptr<DatePicker> picker;
    int isTime = 0;
    int changes = 0;
    std::string startTime;
};

class DatePickerTest : public testing::TestCase {
  protected:
    void SetUp() override {
        clock().set(at("2024-03-01 09:30"));
        driver = testing::Driver(form->view());
    }

    ScopedDeviceTimeZone deviceZone{TimeZone::gmt8()};
    std::shared_ptr<DateFilter> form = make<DateFilter>();
    testing::Driver driver;
};

TEST_F(DatePickerTest, ShowsTodayFromTheClockAndReportsOnlyAUsersTurn) {
    EXPECT_EQ(form->picker->date(), clock().now());
    EXPECT_EQ(form->picker->dateText(), "2024-03-01");
    const Json dump = form->picker->dump();
    EXPECT_EQ(dump["class"], "UIDatePicker");
    EXPECT_EQ(dump["date"], "2024-03-01");
    EXPECT_EQ(dump["mode"], "date");
    EXPECT_EQ(dump["timeZone"], "GMT+08:00");
    EXPECT_EQ(dump["locale"], "zh_CN");

    // The picker keeps the moment it was made; a picker made a day later shows that day.
    advance(24 * 3600);
    EXPECT_EQ(form->picker->dateText(), "2024-03-01");
    EXPECT_EQ(make<DatePicker>()->date(), at("2024-03-02 09:30"));

    form->picker->setDate(at("2024-02-10 08:00"), true);
    EXPECT_EQ(form->changes, 0);

    ASSERT_TRUE(driver.pickDate(form->picker, at("2024-02-12 08:00")));
    EXPECT_EQ(form->changes, 1);
    EXPECT_EQ(form->isTime, 1);
    EXPECT_EQ(form->startTime, "2024-02-12");
    // Turning onto the date already shown changes nothing.
    EXPECT_FALSE(driver.pickDate(form->picker, at("2024-02-12 08:00")));
    EXPECT_EQ(form->changes, 1);

    form->picker->setEnabled(false);
    EXPECT_FALSE(driver.pickDate(form->picker, at("2024-02-13 08:00")));
    form->picker->setEnabled(true);
    form->view()->hidden = true;
    EXPECT_FALSE(driver.pickDate(form->picker, at("2024-02-13 08:00")));
    EXPECT_EQ(form->changes, 1);
}

TEST_F(DatePickerTest, TheSameInstantReadsInThePickersZoneAndMode) {
    // 20:30 in London is the next morning in Beijing and the same afternoon in New York.
    const double instant = at("2024-03-01 20:30", TimeZone::named("Europe/London"));
    struct Case {
        DatePickerMode mode;
        const char* beijing;
        const char* newYork;
    };
    const Case cases[] = {
        {DatePickerMode::Date, "2024-03-02", "2024-03-01"},
        {DatePickerMode::Time, "04:30", "15:30"},
        {DatePickerMode::DateAndTime, "2024-03-02 04:30", "2024-03-01 15:30"},
    };
    ScopedDeviceTimeZone newYork(TimeZone::named("America/New_York"));
    auto deviceZoned = make<DatePicker>();
    for (const auto& c : cases) {
        form->picker->datePickerMode = c.mode;
        form->picker->setDate(instant);
        deviceZoned->datePickerMode = c.mode;
        deviceZoned->setDate(instant);
        EXPECT_EQ(form->picker->dump()["date"], c.beijing) << toString(c.mode);
        EXPECT_EQ(deviceZoned->dump()["date"], c.newYork) << toString(c.mode);
    }
    // Without a zone of its own the picker follows the device's.
    EXPECT_EQ(deviceZoned->dump()["timeZone"], "America/New_York");
    EXPECT_EQ(form->picker->date(), deviceZoned->date());
}

TEST_F(DatePickerTest, TheDateStaysWithinTheBounds) {
    const double low = at("2024-01-01 00:00");
    const double high = at("2024-03-01 00:00");
    form->picker->setMaximumDate(high);
    // Today lies past the new maximum: the date is pulled back to it, silently.
    EXPECT_EQ(form->picker->date(), high);
    form->picker->setMinimumDate(low);
    form->picker->setDate(at("2023-06-01 00:00"));
    EXPECT_EQ(form->picker->date(), low);
    EXPECT_EQ(form->changes, 0);

    // A user turning past a bound lands on it, and that is a change.
    ASSERT_TRUE(driver.pickDate(form->picker, at("2024-05-01 00:00")));
    EXPECT_EQ(form->picker->date(), high);
    EXPECT_EQ(form->startTime, "2024-03-01");
    EXPECT_FALSE(driver.pickDate(form->picker, at("2024-06-01 00:00")));
    EXPECT_EQ(form->changes, 1);
    ASSERT_TRUE(driver.pickDate(form->picker, at("2023-12-31 23:59")));
    EXPECT_EQ(form->picker->date(), low);
    EXPECT_EQ(form->changes, 2);

    const Json dump = form->picker->dump();
    EXPECT_EQ(dump["minimumDate"], "2024-01-01");
    EXPECT_EQ(dump["maximumDate"], "2024-03-01");

    form->picker->setMinimumDate(std::nullopt);
    form->picker->setDate(at("2023-06-01 00:00"));
    EXPECT_EQ(form->picker->dateText(), "2023-06-01");
}

}  // namespace
}  // namespace date_picker_test
}  // namespace kit
