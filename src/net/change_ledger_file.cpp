#include "net/change_ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "kit/foundation/files.h"

namespace mw {

namespace {

constexpr const char* kDamagedMember = "damaged";

// The entries of the journal's first line, or nothing where any part of it
// is not.
std::optional<std::vector<ChangeEntry>> entriesOf(const kit::Value& root) {
    if (!root.isObject() || !root["entries"].isArray()) return std::nullopt;
    std::vector<ChangeEntry> entries;
    for (const auto& member : root["entries"].items()) {
        auto entry = changeEntryFrom(member);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// The file's lines, without their breaks; the last one may have none.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return lines;
}

// Follows a parse only to learn where it stops.
struct ParseEnd {
    // Where the parser found the text wrong; past its end where it ran out.
    std::size_t errorAt = 0;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(kit::Json::number_integer_t) { return true; }
    bool number_unsigned(kit::Json::number_unsigned_t) { return true; }
    bool number_float(kit::Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(kit::Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const kit::Json::exception&) {
        errorAt = position;
        return false;
    }
};

// Whether `text` is what a write cut short leaves of a line: a start that
// runs out. A bad byte, a number out of range or text after the end is no
// cut, whatever line it stands on.
bool cutShort(std::string_view text) {
    ParseEnd end;
    return !kit::Json::sax_parse(text.begin(), text.end(), &end) && end.errorAt > text.size();
}

std::string_view withoutTrailingNuls(std::string_view text) {
    const auto last = text.find_last_not_of('\0');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

void putInto(std::vector<ChangeEntry>& entries, const ChangeEntry& entry) {
    for (auto& each : entries) {
        if (each.id == entry.id) {
            each = entry;
            return;
        }
    }
    entries.push_back(entry);
}

// A line after the first, applied to `entries` and `damaged`; false for a
// line that is none of the journal's.
bool apply(const kit::Value& line, std::vector<ChangeEntry>& entries, bool& damaged) {
    if (!line.isObject() || line.json()->size() != 1) return false;
    if (line["put"].isObject()) {
        const auto entry = changeEntryFrom(line["put"]);
        if (!entry) return false;
        putInto(entries, *entry);
        return true;
    }
    if (line["erase"].isNumber()) {
        const double id = line["erase"].json()->get<double>();
        std::erase_if(entries, [&](const ChangeEntry& each) { return static_cast<double>(each.id) == id; });
        return true;
    }
    if (line[kDamagedMember].isBool()) {
        damaged = line[kDamagedMember].json()->get<bool>();
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<ChangeLedgerFile> ChangeLedgerFile::at(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::vector<std::weak_ptr<ChangeLedgerFile>> open;
    const std::lock_guard lock(mutex);
    std::erase_if(open, [](const std::weak_ptr<ChangeLedgerFile>& each) { return each.expired(); });
    for (const auto& each : open) {
        if (auto found = each.lock(); found && found->file_ == file) return found;
    }
    auto made = std::make_shared<ChangeLedgerFile>(file);
    open.push_back(made);
    return made;
}

ChangeLedgerFile::ChangeLedgerFile(std::filesystem::path file) : file_(std::move(file)) {}

ChangeLedgerFile::~ChangeLedgerFile() = default;

ChangeLedgerFile::Loaded ChangeLedgerFile::load() {
    const std::lock_guard lock(mutex_);
    // Read afresh, whatever an earlier load of this object found.
    entries_.clear();
    damaged_ = false;
    refusing_ = false;
    journal_.reset();
    lines_ = 0;
    const kit::files::FileReading reading = kit::files::readRegularFile(file_, kMaximumBytes);
    if (reading.kind == kit::files::FileReading::Kind::Absent) return {};
    if (reading.kind == kit::files::FileReading::Kind::Read) {
        const std::vector<std::string_view> lines = linesOf(reading.bytes);
        const kit::Json first = lines.empty() ? kit::Json() : kit::parseJson(lines.front());
        auto entries = entriesOf(kit::Value(first));
        if (entries) {
            const kit::Value damaged = kit::Value(first)[kDamagedMember];
            bool isDamaged = damaged.isBool() && damaged.json()->get<bool>();
            bool whole = true;
            bool dropTail = false;
            for (std::size_t i = 1; i < lines.size() && whole; ++i) {
                std::string_view text = lines[i];
                if (i + 1 == lines.size()) {
                    // Only the last append can have been cut: a start of its
                    // line, and NUL bytes where the rest was to be. Its
                    // change never went, as nothing goes before its line is
                    // flushed.
                    text = withoutTrailingNuls(text);
                    dropTail = text.size() != lines[i].size();
                    if (cutShort(text)) {
                        dropTail = true;
                        break;
                    }
                }
                const kit::Json line = kit::parseJson(text);
                whole = apply(kit::Value(line), *entries, isDamaged);
            }
            if (whole) {
                entries_ = std::move(*entries);
                damaged_ = isDamaged;
                // A file of the earlier version ends without a line break,
                // and a cut one with what is left of its last line: each is
                // written whole before anything is appended to it.
                lines_ = !dropTail && reading.bytes.ends_with('\n') ? static_cast<int>(lines.size()) - 1
                                                                    : kJournalLines;
                return {.reading = damaged_ ? Reading::Damaged : Reading::Read,
                        .entries = entries_,
                        .dropTailNow = dropTail};
            }
        }
    }
    // Whatever it held may have been a change out: it is kept for whoever
    // looks into it, and the ledger starts anew saying so. (The file that
    // says so is written by persist(), off the main loop.)
    damaged_ = true;
    refusing_ = !setAside();
    return {Reading::Damaged, {}, true};
}

bool ChangeLedgerFile::setAside() {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (kit::files::exists(aside)) continue;
        return kit::files::systemCalls().rename(file_.c_str(), aside.c_str()) == 0;
    }
    return false;
}

bool ChangeLedgerFile::put(const ChangeEntry& entry, bool durable) {
    const std::lock_guard lock(mutex_);
    auto kept = entries_;
    putInto(entries_, entry);
    if (append({{"put", changeEntryJson(entry)}}, durable)) return true;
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
    if (append({{"erase", id}}, false)) return true;
    entries_ = std::move(kept);
    return false;
}

bool ChangeLedgerFile::persist() {
    const std::lock_guard lock(mutex_);
    return writeWhole();
}

bool ChangeLedgerFile::clearDamage() {
    const std::lock_guard lock(mutex_);
    if (!damaged_) return true;
    damaged_ = false;
    if (append({{kDamagedMember, false}}, true)) return true;
    damaged_ = true;
    return false;
}

bool ChangeLedgerFile::append(const kit::Json& line, bool durable) {
    if (refusing_) return false;
    // The whole written anew now and then, with what this line says in it.
    if (lines_ >= kJournalLines) return writeWhole();
    const std::optional<off_t> before = openJournal();
    if (!before) return writeWhole();
    kit::files::SystemCalls& calls = kit::files::systemCalls();
    // One flush, of the file's data alone: its size moves with it.
    if (kit::files::writeAll(journal_->get(), line.dump() + "\n") &&
        (!durable || calls.fdatasync(journal_->get()) == 0)) {
        ++lines_;
        return true;
    }
    // What was written of the line goes, so that the next one is not
    // appended after half a line, which would read as damage before the
    // last. Where even that fails, the next write writes the whole anew.
    if (calls.ftruncate(journal_->get(), *before) != 0) lines_ = kJournalLines;
    journal_.reset();
    return false;
}

std::optional<off_t> ChangeLedgerFile::openJournal() {
    // Still the file at the path: one removed or put back meanwhile is opened
    // anew (or written whole where nothing is there).
    struct stat held {};
    struct stat named {};
    if (journal_ && (::fstat(journal_->get(), &held) != 0 || ::lstat(file_.c_str(), &named) != 0 ||
                     held.st_ino != named.st_ino || held.st_dev != named.st_dev)) {
        journal_.reset();
    }
    if (journal_) return held.st_size;
    auto opened = std::make_unique<kit::OwnedDescriptor>(kit::files::systemCalls().open(
        file_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!opened->valid() || ::fstat(opened->get(), &held) != 0 || !S_ISREG(held.st_mode)) return std::nullopt;
    journal_ = std::move(opened);
    return held.st_size;
}

bool ChangeLedgerFile::writeWhole() {
    if (refusing_) return false;
    kit::Json list = kit::Json::array();
    for (const auto& entry : entries_) list.push_back(changeEntryJson(entry));
    kit::Json root{{"entries", std::move(list)}};
    if (damaged_) root[kDamagedMember] = true;
    journal_.reset();
    lines_ = 0;
    return kit::files::writeFileDurably(file_, root.dump() + "\n", kit::files::kOwnerOnly);
}

}  // namespace mw
