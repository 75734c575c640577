/*
 * Turns a text of milliseconds into seconds, "1500" becoming 1.5, and formats them in the device's
 * time zone.
 */
#include "common/string_date.h"

#include "kit/foundation/date_format.h"
#include "kit/foundation/json.h"

namespace mw::StringDate {

std::string converDate(std::string_view milliseconds, std::string_view format) {
    return kit::formatDate(kit::doubleValue(milliseconds) / 1000.0, format, kit::TimeZone::device());
}

}  // namespace mw::StringDate
