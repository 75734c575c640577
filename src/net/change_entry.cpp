#include "net/change_entry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kit/foundation/clock.h"

namespace mw {

namespace {

// A day: how far ahead of the device's clock a time it stamped may read,
// for a clock set back since.
constexpr double kDay = 86400;

std::optional<std::string> textOf(const kit::Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.json()->get<std::string>();
}

std::optional<double> numberOf(const kit::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    return value.json()->get<double>();
}

bool timeBetween(double seconds, double latest) {
    return std::isfinite(seconds) && seconds >= kEarliestChangeTime && seconds <= latest;
}

bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char each) { return each >= '0' && each <= '9'; });
}

const char* stateName(ChangeEntry::State state) {
    switch (state) {
        case ChangeEntry::State::Out:
            return "out";
        case ChangeEntry::State::Accepted:
            return "accepted";
        case ChangeEntry::State::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace

bool plainDecimalAmount(std::string_view text) {
    constexpr std::size_t kMostWholeDigits = 12;
    constexpr std::size_t kMostFractionDigits = 8;
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    return whole.size() + fraction.size() > 0 && digits(whole) && digits(fraction) &&
           whole.size() <= kMostWholeDigits && fraction.size() <= kMostFractionDigits;
}

kit::Json changeEntryJson(const ChangeEntry& entry) {
    kit::Json json{{"id", entry.id},
                   {"operation", entry.operation},
                   {"conflict", entry.conflict},
                   {"subject", entry.subject},
                   {"userId", entry.userId},
                   {"amount", entry.amount},
                   {"reference", entry.reference},
                   {"sentAt", entry.sentAt},
                   {"onServerClock", entry.onServerClock},
                   {"deviceSentAt", entry.deviceSentAt},
                   {"sent", entry.sent},
                   {"state", stateName(entry.state)}};
    // Written only where it is so: a file of the version before reads the same.
    if (entry.crowded) json["crowded"] = true;
    return json;
}

std::optional<ChangeEntry> changeEntryFrom(const kit::Value& member) {
    if (!member.isObject()) return std::nullopt;
    const auto id = numberOf(member["id"]);
    const auto operation = textOf(member["operation"]);
    const auto conflict = textOf(member["conflict"]);
    const auto sentAt = numberOf(member["sentAt"]);
    if (!id || *id < 1 || *id > 9e15 || *id != static_cast<double>(static_cast<std::uint64_t>(*id)) ||
        !operation || !conflict || !sentAt)
        return std::nullopt;
    ChangeEntry entry;
    entry.id = static_cast<std::uint64_t>(*id);
    entry.operation = *operation;
    entry.conflict = *conflict;
    entry.sentAt = *sentAt;
    entry.subject = textOf(member["subject"]).value_or("");
    entry.userId = textOf(member["userId"]).value_or("");
    entry.amount = textOf(member["amount"]).value_or("");
    entry.reference = textOf(member["reference"]).value_or("");
    entry.onServerClock = member["onServerClock"].isBool() && member["onServerClock"].json()->get<bool>();
    // An entry of the version before it has only the one time.
    const auto deviceSentAt = numberOf(member["deviceSentAt"]);
    entry.deviceSentAt = deviceSentAt.value_or(entry.sentAt);
    // An entry of the version before "sent" was written before it went out,
    // as every entry of that version was: it may have left.
    entry.sent = !member["sent"].isBool() || member["sent"].json()->get<bool>();
    entry.crowded = member["crowded"].isBool() && member["crowded"].json()->get<bool>();
    const auto state = textOf(member["state"]);
    entry.state = state == "out"        ? ChangeEntry::State::Out
                  : state == "accepted" ? ChangeEntry::State::Accepted
                                        : ChangeEntry::State::Unknown;
    // Read as a send, a time no send had would never settle, or settle at
    // once.
    const double tomorrow = kit::Clock::current().now() + kDay;
    const double latestSent =
        entry.onServerClock ? std::min(entry.deviceSentAt, tomorrow) + kLargestClockLead : tomorrow;
    if ((deviceSentAt && !timeBetween(*deviceSentAt, tomorrow)) || !timeBetween(entry.sentAt, latestSent))
        return std::nullopt;
    return entry;
}

}  // namespace mw
