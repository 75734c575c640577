#include "kit/ui/date_picker.h"

#include "kit/foundation/clock.h"

namespace kit {

namespace {
const char* patternFor(DatePickerMode mode) {
    switch (mode) {
        case DatePickerMode::Time:
            return "HH:mm";
        case DatePickerMode::Date:
            return "yyyy-MM-dd";
        case DatePickerMode::DateAndTime:
            return "yyyy-MM-dd HH:mm";
    }
    return "yyyy-MM-dd HH:mm";
}
}  // namespace

DatePicker::DatePicker() : DatePicker(Rect()) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(Clock::current().now()) {}

DatePicker::~DatePicker() = default;

double DatePicker::clamped(double date) const {
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    return date;
}

void DatePicker::setDate(double date, bool) {
    date_ = clamped(date);
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    minimumDate_ = date;
    date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    maximumDate_ = date;
    date_ = clamped(date_);
}

bool DatePicker::pickDate(double date) {
    if (!isEnabled()) return false;
    const double reached = clamped(date);
    if (reached == date_) return false;
    date_ = reached;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

std::string DatePicker::textOf(double date) const {
    return formatDate(date, patternFor(datePickerMode), effectiveTimeZone());
}

void DatePicker::describeExtra(Json& out) const {
    Control::describeExtra(out);
    out["date"] = dateText();
    out["mode"] = toString(datePickerMode);
    out["timeZone"] = effectiveTimeZone().identifier();
    out["locale"] = localeIdentifier;
    if (minimumDate_) out["minimumDate"] = textOf(*minimumDate_);
    if (maximumDate_) out["maximumDate"] = textOf(*maximumDate_);
}

const char* toString(DatePickerMode mode) {
    switch (mode) {
        case DatePickerMode::Time:
            return "time";
        case DatePickerMode::Date:
            return "date";
        case DatePickerMode::DateAndTime:
            return "dateAndTime";
    }
    return "dateAndTime";
}

}  // namespace kit
