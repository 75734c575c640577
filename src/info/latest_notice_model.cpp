/*
 * Turns one JSON row into a notice, passing each member through displayText so that numbers become
 * text too.
 */
#include "info/latest_notice_model.h"

#include "net/reply.h"

namespace mw {

LatestNoticeModel LatestNoticeModel::fromRow(const kit::Value& row) {
    LatestNoticeModel notice;
    notice.title = displayText(row["title"]);
    notice.contentId = displayText(row["id"]);
    notice.content = displayText(row["content"]);
    notice.imageUrl = displayText(row["image_filename"]);
    notice.readCount = displayText(row["read_count"]);
    return notice;
}

}  // namespace mw
