#include "net/change_ledger_file.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "kit/foundation/files.h"

namespace mw {

namespace {

constexpr const char* kDamagedMember = "damaged";

// The entries of a ledger's text, or nothing where any part of it is not.
std::optional<std::vector<ChangeEntry>> entriesOf(const kit::Json& json) {
    const kit::Value root(json);
    if (!root.isObject() || !root["entries"].isArray()) return std::nullopt;
    std::vector<ChangeEntry> entries;
    for (const auto& member : root["entries"].items()) {
        auto entry = changeEntryFrom(member);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

ChangeLedgerFile::ChangeLedgerFile(std::filesystem::path file) : file_(std::move(file)) {}

ChangeLedgerFile::Loaded ChangeLedgerFile::load() {
    const std::lock_guard lock(mutex_);
    const kit::files::FileReading reading = kit::files::readRegularFile(file_, kMaximumBytes);
    if (reading.kind == kit::files::FileReading::Kind::Absent) return {};
    if (reading.kind == kit::files::FileReading::Kind::Read) {
        const kit::Json json = kit::parseJson(reading.bytes);
        if (auto entries = entriesOf(json)) {
            entries_ = std::move(*entries);
            const kit::Value damaged = kit::Value(json)[kDamagedMember];
            damaged_ = damaged.isBool() && damaged.json()->get<bool>();
            return {damaged_ ? Reading::Damaged : Reading::Read, entries_};
        }
    }
    // Whatever it held may have been a change out: it is kept for whoever
    // looks into it, and the ledger starts anew saying so.
    // (The file that says so is written by persist(), off the main loop.)
    damaged_ = true;
    refusing_ = !setAside();
    return {Reading::Damaged, {}, true};
}

bool ChangeLedgerFile::setAside() {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (kit::files::exists(aside)) continue;
        return std::rename(file_.c_str(), aside.c_str()) == 0;
    }
    return false;
}

bool ChangeLedgerFile::put(const ChangeEntry& entry, bool durable) {
    const std::lock_guard lock(mutex_);
    auto kept = entries_;
    bool replaced = false;
    for (auto& each : entries_) {
        if (each.id == entry.id) {
            each = entry;
            replaced = true;
        }
    }
    if (!replaced) entries_.push_back(entry);
    if (writeLocked(durable)) return true;
    entries_ = std::move(kept);
    return false;
}

bool ChangeLedgerFile::erase(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    auto kept = entries_;
    // Nothing to write where it was never written down.
    if (std::erase_if(entries_, [&](const ChangeEntry& each) { return each.id == id; }) == 0) return true;
    // Not flushed: a power cut that undoes it brings the entry back as
    // unknown, which its evidence settles; it never lets a change go twice.
    if (writeLocked(false)) return true;
    entries_ = std::move(kept);
    return false;
}

bool ChangeLedgerFile::persist() {
    const std::lock_guard lock(mutex_);
    return writeLocked();
}

bool ChangeLedgerFile::clearDamage() {
    const std::lock_guard lock(mutex_);
    if (!damaged_) return true;
    damaged_ = false;
    if (writeLocked()) return true;
    damaged_ = true;
    return false;
}

bool ChangeLedgerFile::writeLocked(bool durable) {
    if (refusing_) return false;
    kit::Json list = kit::Json::array();
    for (const auto& entry : entries_) list.push_back(changeEntryJson(entry));
    kit::Json root{{"entries", std::move(list)}};
    if (damaged_) root[kDamagedMember] = true;
    const std::string text = root.dump();
    return durable ? kit::files::writeFileDurably(file_, text, kit::files::kOwnerOnly)
                   : kit::files::writeFile(file_, text, kit::files::kOwnerOnly);
}

}  // namespace mw
