/*
 * Holds one moment in seconds and shows it as wheels of calendar fields in the picker's time zone.
 * The wheels are not stored: wheels() rebuilds them from date_, the bounds and the mode on each
 * call. A finger goes from dragWheel or tapWheel through wheelAt to turn, which changes one field,
 * parses the result back into a moment and hands it to pickDate. The setters and pickDate alike
 * pass the date through clamped, but only pickDate sends ValueChanged.
 */
#include "kit/ui/date_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"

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
// A moment's calendar fields in a zone.
struct Fields {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Splits a moment by formatting it and scanning the numbers back, so the zone rules stay in
// formatDate. Flooring drops the fraction of a second downwards, also before 1970: -0.5 becomes
// -1.
Fields fieldsOf(double date, const TimeZone& zone) {
    Fields f;
    const std::string text = formatDate(std::floor(date), "yyyy-MM-dd-HH-mm-ss", zone);
    std::sscanf(text.c_str(), "%d-%d-%d-%d-%d-%d", &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second);
    return f;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[std::clamp(month, 1, 12) - 1];
}

}  // namespace

DatePicker::DatePicker() : DatePicker(Rect()) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(Clock::current().now()) {}

DatePicker::~DatePicker() = default;

// The minimum is applied last, so it wins when the bounds cross: with a minimum of 200 and a
// maximum of 100, every date becomes 200.
double DatePicker::clamped(double date) const {
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    return date;
}

void DatePicker::setDate(double date, bool) {
    date_ = clamped(date);
}

// Moves the date at once if it falls below the new bound; lifting the bound later does not bring
// the old date back.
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
    // Compared after clamping, so pushing further against a bound already reached changes nothing
    // and sends no event.
    if (reached == date_) return false;
    date_ = reached;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

std::vector<DatePicker::Wheel> DatePicker::wheels() const {
    const TimeZone zone = effectiveTimeZone();
    const Fields now = fieldsOf(date_, zone);
    // Bounds set the wrong way round still leave the date's own year a row.
    const int firstYear = std::min(now.year, minimumDate_ ? fieldsOf(*minimumDate_, zone).year : 1);
    const int lastYear = std::max(now.year, maximumDate_ ? fieldsOf(*maximumDate_, zone).year : 9999);
    const Wheel year{Field::Year, firstYear, lastYear, now.year};
    const Wheel month{Field::Month, 1, 12, now.month};
    // Its length follows the month shown: 29 rows in February 2024, 30 in April.
    const Wheel day{Field::Day, 1, daysInMonth(now.year, now.month), now.day};
    const Wheel hour{Field::Hour, 0, 23, now.hour};
    const Wheel minute{Field::Minute, 0, 59, now.minute};
    switch (datePickerMode) {
        case DatePickerMode::Time:
            return {hour, minute};
        case DatePickerMode::Date:
            return {year, month, day};
        case DatePickerMode::DateAndTime:
            return {year, month, day, hour, minute};
    }
    return {};
}

int DatePicker::wheelAt(double x) const {
    const double width = bounds().width();
    const auto count = static_cast<double>(wheels().size());
    if (width <= 0 || x < 0 || x >= width) return -1;
    // Columns are equal: at width 320 with five wheels each is 64 wide, so x = 200 gives 3, the
    // hour.
    return static_cast<int>(std::floor(x / (width / count)));
}

void DatePicker::turn(int wheel, int rows) {
    const Wheel w = wheels().at(static_cast<std::size_t>(wheel));
    const int value = std::clamp(w.value + rows, w.first, w.last);
    const TimeZone zone = effectiveTimeZone();
    Fields f = fieldsOf(date_, zone);
    switch (w.field) {
        case Field::Year:
            f.year = value;
            break;
        case Field::Month:
            f.month = value;
            break;
        case Field::Day:
            f.day = value;
            break;
        case Field::Hour:
            f.hour = value;
            break;
        case Field::Minute:
            f.minute = value;
            break;
    }
    // Done after the switch because a new year or month can shorten the month: 31 January 2024
    // turned one month on becomes 29 February.
    f.day = std::min(f.day, daysInMonth(f.year, f.month));
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    // A time the zone skips (a clock moved forward) is no place to settle.
    const auto reached = parseDate(text, "yyyy-MM-dd HH:mm:ss", zone);
    if (!reached) return;
    // The text holds whole seconds only; the fraction of the old date is added back so that a turn
    // keeps it.
    pickDate(*reached + (date_ - std::floor(date_)));
}

bool DatePicker::dragWheel(const Point& from, double dy) {
    if (!isEnabled()) return false;
    const int wheel = wheelAt(from.x);
    if (wheel < 0) return false;
    turn(wheel, rowsTurnedBy(dy, kRowHeight));
    return true;
}

bool DatePicker::tapWheel(const Point& point) {
    if (!isEnabled()) return false;
    const int wheel = wheelAt(point.x);
    if (wheel < 0) return false;
    const int offset = rowsFromCentre(point.y, bounds().height(), kRowHeight);
    const Wheel w = wheels().at(static_cast<std::size_t>(wheel));
    // A tap beyond the first or last row is dropped here, since turn would clamp it to the end
    // row. The tap still counts as handled.
    if (offset != 0 && w.value + offset >= w.first && w.value + offset <= w.last) turn(wheel, offset);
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
    // The wheels as they stand, in a picker's terms, with the rows that show.
    const auto all = wheels();
    const double width = bounds().width() / static_cast<double>(all.size());
    const double showing = bounds().height() / kRowHeight;
    // Rows to list on each side of the selected one, rounded up so that partly visible rows are
    // included: a height of 160 shows 5 rows, giving 2 on each side.
    const int around = std::max(0, static_cast<int>(std::ceil((showing - 1) / 2)));
    Json components = Json::array();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Wheel& w = all[i];
        // Near an end the list is shorter: with 2 rows around, month 1 gives 01, 02 and 03, and
        // firstVisibleRow is 0.
        const int first = std::max(w.first, w.value - around);
        const int last = std::min(w.last, w.value + around);
        Json titles = Json::array();
        for (int value = first; value <= last; ++value) {
            titles.push_back(format(w.field == Field::Year ? "%d" : "%02d", value));
        }
        components.push_back({{"x", width * static_cast<double>(i)},
                              {"width", width},
                              {"rowHeight", kRowHeight},
                              {"rows", w.last - w.first + 1},
                              {"selectedRow", w.value - w.first},
                              {"firstVisibleRow", first - w.first},
                              {"titles", std::move(titles)}});
    }
    out["components"] = std::move(components);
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
