#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One row of a message box: the box owns the records, its cells only show
// them. A field nothing filled is empty.
struct MessageBox {
    static constexpr const char* kUnread = "未读";
    static constexpr const char* kRead = "已读";
    static constexpr const char* kQuestionTimeFormat = "yyyy-MM-dd HH:mm:ss";

    std::string titleName;
    // "MM-dd" of the send time in the device's zone.
    std::string timeStr;
    std::string content;
    // "未读" shows the unread dot; anything else does not.
    std::string status;
    // "1" while select-all holds the record, else "0".
    std::string selectall = "0";
    std::string senderName;
    std::string detailTimes;
    std::int64_t messageId = 0;

    // A system, inbox or outbox row of a reply's "page" → "page". A member
    // missing, null or of another type reads as empty (the id as 0).
    static MessageBox fromRow(const kit::Value& row);
    // A row of the question box's "list" → "page": the loan it concerns as the
    // title, the asker, and the relative time of timeDown (none when "time"
    // is missing or null).
    static MessageBox fromQuestionRow(const kit::Value& row);
    // A question's time "yyyy-MM-dd HH:mm:ss" (device zone) against now: its
    // "HH:mm" within a day either way, "昨天" one to two days back, its
    // "MM-dd" otherwise. A text that does not read as such a time is kept.
    static std::string timeDown(const std::string& text);
    // "MM-dd" of a server time object ("time" in milliseconds since 1970) in
    // the device's zone; empty when there is no time.
    static std::string shortDate(const kit::Value& time);
};

}  // namespace mw
