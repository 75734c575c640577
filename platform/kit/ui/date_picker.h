#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/date_format.h"
#include "kit/ui/control.h"
#include "kit/ui/wheels.h"

namespace kit {

enum class DatePickerMode { Time, Date, DateAndTime };

// Wheels for a moment: its day, its time of day, or both, read in a time zone.
//
// The date starts as the moment the picker was made (kit::Clock, so a test's
// manual clock decides "today"). Setting the date or a bound from code keeps
// the date within minimumDate ... maximumDate and sends nothing; a user's
// change (pickDate, the driver's entry point) is kept within them too and
// sends ValueChanged when the date changed.
//
// The wheels, side by side in equal columns, are the year, month and day
// (Date), the hour and minute (Time), or all five (DateAndTime), in the
// picker's zone. A finger turns one wheel (see Wheels); the others keep
// their values, except a day past the end of a shorter month, which becomes
// its last day. The year wheel spans the years of the bounds, and the date
// the turn reaches is kept within them as a user's change.
class DatePicker : public Control, public Wheels {
  public:
    static constexpr double kRowHeight = 32;

    DatePicker();
    explicit DatePicker(const Rect& frame);
    ~DatePicker() override;

    std::string className() const override { return "UIDatePicker"; }

    DatePickerMode datePickerMode = DatePickerMode::DateAndTime;
    // Unset: the device's zone, as it is when the picker is read.
    std::optional<TimeZone> timeZone;
    TimeZone effectiveTimeZone() const { return timeZone ? *timeZone : TimeZone::device(); }
    // The device's language unless a screen sets another.
    std::string localeIdentifier = "zh_Hans_CN";

    // Seconds since 1970.
    double date() const { return date_; }
    void setDate(double date, bool animated = false);
    std::optional<double> minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<double> date);
    std::optional<double> maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<double> date);

    // A user's turn of the wheels to `date`. Answers whether the date changed.
    bool pickDate(double date);

    // The date as the wheels show it, in the picker's zone and mode
    // ("2024-03-01", "09:30", "2024-03-01 09:30").
    std::string dateText() const { return textOf(date_); }

    // ---- A finger on the wheels; refused while the picker is disabled.
    bool dragWheel(const Point& from, double dy) override;
    bool tapWheel(const Point& point) override;

    void describeExtra(Json& out) const override;

  private:
    enum class Field { Year, Month, Day, Hour, Minute };
    // One wheel as the date sets it: its rows run from `first` to `last`.
    struct Wheel {
        Field field;
        int first;
        int last;
        int value;
    };

    std::vector<Wheel> wheels() const;
    // The wheel whose column lies under `x`, -1 for none.
    int wheelAt(double x) const;
    // A user's turn of one wheel by `rows`, stopping at its ends.
    void turn(int wheel, int rows);

    double clamped(double date) const;
    std::string textOf(double date) const;

    double date_;
    std::optional<double> minimumDate_;
    std::optional<double> maximumDate_;
};

const char* toString(DatePickerMode mode);

}  // namespace kit
