/*
 * Turns one JSON record into an audit subject, passing texts, numbers and dates through shared
 * reading helpers.
 */
#include "borrow/review_course_details.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

ReviewCourseDetails ReviewCourseDetails::fromRecord(const kit::Value& record) {
    // One pattern for all three dates, so they read alike on the page.
    constexpr const char* kDateFormat = "yyyy-MM-dd";
    ReviewCourseDetails subject;
    subject.auditItemName = displayText(record["name"]);
    subject.status = replyInteger(record["status"]);
    subject.period = replyInteger(record["period"]);
    subject.creditScore = replyInteger(record["credit_score"]);
    subject.signId = displayText(record["sign"]);
    subject.expireTime = sentServerTimeText(record["expire_time"], kDateFormat);
    subject.time = sentServerTimeText(record["time"], kDateFormat);
    subject.auditTime = sentServerTimeText(record["audit_time"], kDateFormat);
    // Keeps the order sent, which becomes the order of the icons on the detail page.
    for (const auto& path : record["productNames"].items()) subject.productNames.push_back(displayText(path));
    return subject;
}

}  // namespace mw
