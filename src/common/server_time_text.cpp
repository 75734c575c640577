/*
 * Reads the "time" member of a server object and formats it, with empty text standing for no
 * usable time.
 */
#include "common/server_time_text.h"

#include "common/my_string.h"
#include "kit/foundation/date_format.h"

namespace mw {

std::string serverTimeText(const kit::Value& timeObject, std::string_view format) {
    if (!timeObject.isObject()) return {};
    const kit::Value milliseconds = timeObject["time"];
    const bool readable =
        milliseconds.isNumber() ||
        (milliseconds.isString() && MyString::isPureFloat(milliseconds.json()->get<std::string>()));
    if (!readable) return {};
    // Dividing by 1000.0 turns milliseconds into seconds and keeps the fraction: 1500 becomes 1.5.
    return kit::formatDate(kit::doubleValue(milliseconds) / 1000.0, format, kit::TimeZone::device());
}

std::optional<std::string> sentServerTimeText(const kit::Value& timeObject, std::string_view format) {
    std::string text = serverTimeText(timeObject, format);
    // Relies on serverTimeText() returning empty text for each input it turns down.
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace mw
