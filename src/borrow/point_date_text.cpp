/*
 * Turns a date member into a day text; a missing member keeps time 0 and is formatted, while a
 * non-object leaves early with empty text.
 */
#include "borrow/point_date_text.h"

#include "kit/foundation/date_format.h"
#include "net/reply.h"

namespace mw {

std::string pointDateText(const kit::Value& member) {
    double milliseconds = 0;
    if (member.isObject()) {
        milliseconds = replyDouble(member["time"]);
    } else if (!member.isMissing()) {
        return {};
    }
    // formatDate takes seconds: 86400000 milliseconds become 86400, one day after the epoch.
    return kit::formatDate(milliseconds / 1000.0, "yyyy-MM-dd", kit::TimeZone::device());
}

}  // namespace mw
