#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A time zone by ICU identifier: a fixed offset ("GMT+08:00") or a region
// ("Asia/Shanghai", with its daylight-saving history).
class TimeZone {
  public:
    // A zone a fixed number of seconds east of GMT.
    static TimeZone fixed(int secondsEast);
    // The fixed GMT+0800 zone the server's times are written in.
    static TimeZone gmt8();
    // A zone by ICU/IANA identifier; GMT when the identifier is unknown.
    static TimeZone named(std::string_view identifier);
    // The device's zone: the host's zone, unless a test has set another.
    static TimeZone device();
    static void setDevice(const TimeZone& zone);
    // Back to the host's zone.
    static void resetDevice();

    const std::string& identifier() const { return identifier_; }
    // The offset from GMT in seconds at the given moment.
    int secondsFromGMT(double secondsSince1970) const;

    bool operator==(const TimeZone&) const = default;

  private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

// Sets the device zone for the lifetime of a test and puts the previous one back.
class ScopedDeviceTimeZone {
  public:
    explicit ScopedDeviceTimeZone(const TimeZone& zone) : previous_(TimeZone::device()) {
        TimeZone::setDevice(zone);
    }
    ~ScopedDeviceTimeZone() { TimeZone::setDevice(previous_); }
    ScopedDeviceTimeZone(const ScopedDeviceTimeZone&) = delete;
    ScopedDeviceTimeZone& operator=(const ScopedDeviceTimeZone&) = delete;

  private:
    TimeZone previous_;
};

// Formats a moment with a date pattern ("yyyy-MM-dd HH:mm:ss", "MM月dd日";
// the phone platform's pattern letters, which are ICU's) in the zone, with the
// device's language (Simplified Chinese, Gregorian calendar). A moment that is
// not finite gives the empty text.
std::string formatDate(double secondsSince1970, std::string_view pattern, const TimeZone& zone);

// Reads a moment written with the pattern in the zone. The whole text must be
// read and every field must be possible (no 30 February, no hour 25);
// otherwise nullopt.
std::optional<double> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone);

}  // namespace kit
