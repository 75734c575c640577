#include "kit/foundation/date_format.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kit {

namespace {

std::mutex deviceMutex;
std::optional<TimeZone> deviceOverride;

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::TimeZone> icuZone(const TimeZone& zone) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(unicode(zone.identifier())));
}

const icu::Locale& deviceLocale() {
    static const icu::Locale locale("zh_Hans_CN");
    return locale;
}

std::unique_ptr<icu::SimpleDateFormat> formatter(std::string_view pattern, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), deviceLocale(), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    format->adoptTimeZone(icuZone(zone).release());
    return format;
}

// The formatter of a pattern in a zone, made once per thread: making one
// costs far more than a format or a parse, and a list reads or writes a date
// on each of its rows. A formatter is not shared between threads.
icu::SimpleDateFormat* sharedFormatter(std::string_view pattern, const TimeZone& zone) {
    constexpr std::size_t kMostKept = 64;
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> kept;
    std::string key = zone.identifier();
    key += '\n';
    key += pattern;
    if (const auto found = kept.find(key); found != kept.end()) return found->second.get();
    auto made = formatter(pattern, zone);
    if (!made) return nullptr;
    if (kept.size() == kMostKept) kept.clear();
    return kept.emplace(std::move(key), std::move(made)).first->second.get();
}

}  // namespace

TimeZone TimeZone::fixed(int secondsEast) {
    const int minutes = std::abs(secondsEast) / 60;
    char identifier[32];
    std::snprintf(identifier, sizeof identifier, "GMT%c%02d:%02d", secondsEast < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return TimeZone(secondsEast == 0 ? "GMT" : identifier);
}

TimeZone TimeZone::gmt8() {
    return fixed(8 * 3600);
}

TimeZone TimeZone::named(std::string_view identifier) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(identifier)));
    if (*zone == icu::TimeZone::getUnknown()) {
        return TimeZone("GMT");
    }
    icu::UnicodeString zoneId;
    zone->getID(zoneId);
    std::string id;
    zoneId.toUTF8String(id);
    return TimeZone(id);
}

TimeZone TimeZone::device() {
    {
        std::lock_guard lock(deviceMutex);
        if (deviceOverride) {
            return *deviceOverride;
        }
    }
    // Read once, as the phone platform keeps its system zone: reading the
    // host's zone costs file reads, and a list asks for it on each row.
    static const TimeZone host = [] {
        std::unique_ptr<icu::TimeZone> detected(icu::TimeZone::detectHostTimeZone());
        icu::UnicodeString zoneId;
        detected->getID(zoneId);
        std::string id;
        zoneId.toUTF8String(id);
        return named(id);
    }();
    return host;
}

void TimeZone::setDevice(const TimeZone& zone) {
    std::lock_guard lock(deviceMutex);
    deviceOverride = zone;
}

void TimeZone::resetDevice() {
    std::lock_guard lock(deviceMutex);
    deviceOverride.reset();
}

int TimeZone::secondsFromGMT(double secondsSince1970) const {
    const auto zone = icuZone(*this);
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(secondsSince1970 * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

std::string formatDate(double secondsSince1970, std::string_view pattern, const TimeZone& zone) {
    if (!std::isfinite(secondsSince1970)) {
        return {};
    }
    const auto* format = sharedFormatter(pattern, zone);
    if (!format) {
        return {};
    }
    icu::UnicodeString text;
    format->format(secondsSince1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<double> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone) {
    const auto* format = sharedFormatter(pattern, zone);
    if (!format) {
        return std::nullopt;
    }
    // Digits may be fewer than the pattern's letters ("1990-2-3" reads as
    // "yyyy-MM-dd"), as on the phone platform, so the format parses leniently;
    // the fields then go into a strict calendar, which refuses impossible dates.
    std::unique_ptr<icu::Calendar> calendar(format->getCalendar()->clone());
    calendar->setLenient(false);
    calendar->clear();
    const icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    format->parse(input, *calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UDate moment = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return moment / 1000.0;
}

}  // namespace kit
