#include "net/change_entry.h"

namespace mw {

namespace {

std::optional<std::string> textOf(const kit::Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.json()->get<std::string>();
}

std::optional<double> numberOf(const kit::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    return value.json()->get<double>();
}

}  // namespace

kit::Json changeEntryJson(const ChangeEntry& entry) {
    return {{"id", entry.id},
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
            {"state", entry.state == ChangeEntry::State::Out ? "out" : "unknown"}};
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
    entry.deviceSentAt = numberOf(member["deviceSentAt"]).value_or(entry.sentAt);
    // An entry of the version before "sent" was written before it went out,
    // as every entry of that version was: it may have left.
    entry.sent = !member["sent"].isBool() || member["sent"].json()->get<bool>();
    entry.state = textOf(member["state"]) == "out" ? ChangeEntry::State::Out : ChangeEntry::State::Unknown;
    return entry;
}

}  // namespace mw
