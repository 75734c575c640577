/*
 * Builds message records from the rows of a server reply, one way for ordinary boxes and another
 * for questions. An ordinary row's time is cut to month and day, while a question's time is first
 * turned into text and then reworded against the device clock.
 */
#include "messages/message_box.h"

#include <cmath>

#include "common/server_time_text.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "net/reply.h"

namespace mw {

MessageBox MessageBox::fromRow(const kit::Value& row) {
    MessageBox box;
    box.titleName = displayText(row["title"]);
    box.status = displayText(row["read_status"]);
    box.timeStr = shortDate(row["time"]);
    box.content = displayText(row["content"]);
    box.messageId = replyInteger(row["id"]);
    return box;
}

MessageBox MessageBox::fromQuestionRow(const kit::Value& row) {
    MessageBox box;
    box.titleName = kit::format("关联标编号:%ld", static_cast<long>(replyInteger(row["bidId"])));
    box.senderName = displayText(row["name"]);
    box.messageId = replyInteger(row["id"]);
    // The 19 bytes are the length of "yyyy-MM-dd HH:mm:ss", which timeDown cuts at fixed places.
    if (const auto sent = sentServerTimeText(row["time"], kQuestionTimeFormat))
        box.timeStr = timeDown(std::string(kit::text::utf8Prefix(*sent, 19)));
    box.content = displayText(row["content"]);
    return box;
}

std::string MessageBox::timeDown(const std::string& text) {
    const kit::TimeZone zone = kit::TimeZone::device();
    const auto then = kit::parseDate(text, kQuestionTimeFormat, zone);
    // Now is read back through the same pattern, so both times are whole seconds.
    const auto now = kit::parseDate(kit::formatDate(kit::Clock::current().now(), kQuestionTimeFormat, zone),
                                    kQuestionTimeFormat, zone);
    // The length test keeps the substr calls below within the text.
    if (!then || !now || text.size() < 19) return text;
    const double difference = std::trunc(*then - *now);
    constexpr double kDay = 86400;
    // Elapsed seconds count, not calendar days: 23:00 last night read at 08:00 still shows
    // "23:00". From 86400 to 172799 seconds back gives "昨天"; 172800 gives the date.
    if (difference >= -(kDay - 1) && difference <= kDay - 1) return text.substr(11, 5);
    if (difference >= -(2 * kDay - 1) && difference <= -kDay) return "昨天";
    return text.substr(5, 5);
}

std::string MessageBox::shortDate(const kit::Value& time) {
    const kit::Value milliseconds = time["time"];
    // Only a number or a text is converted, and dividing by 1000 turns milliseconds into seconds.
    if (!milliseconds.isNumber() && !milliseconds.isString()) return {};
    return kit::formatDate(kit::doubleValue(milliseconds) / 1000, "MM-dd", kit::TimeZone::device());
}

}  // namespace mw
