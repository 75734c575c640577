#include "messages/message_box.h"

#include "kit/foundation/date_format.h"
#include "net/reply.h"

namespace mw {

MessageBox MessageBox::fromRow(const kit::Value& row) {
    MessageBox box;
    box.titleName = displayText(row["title"]);
    box.status = displayText(row["read_status"]);
    box.timeStr = shortDate(row["time"]);
    box.content = displayText(row["content"]);
    box.messageId = kit::integerValue(row["id"]);
    return box;
}

std::string MessageBox::shortDate(const kit::Value& time) {
    const kit::Value milliseconds = time["time"];
    if (!milliseconds.isNumber() && !milliseconds.isString()) return {};
    return kit::formatDate(kit::doubleValue(milliseconds) / 1000, "MM-dd", kit::TimeZone::device());
}

}  // namespace mw
