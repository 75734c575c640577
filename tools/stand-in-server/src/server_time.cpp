/*
 * Shifts the moment by eight hours and reads the result as GMT, so the text doesn't depend on the
 * machine's own time zone.
 */
#include "server_time.h"

#include <cstdio>
#include <ctime>

namespace standin {

std::string serverTimeText(std::chrono::system_clock::time_point moment) {
    constexpr std::time_t kEastOfGmt = 8 * 60 * 60;
    // 20:00:00 GMT becomes 04:00:00 of the next day.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment) + kEastOfGmt;
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[64];  // room for any year the fields can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

}  // namespace standin
