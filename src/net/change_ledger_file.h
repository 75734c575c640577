#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/foundation/owned_descriptor.h"
#include "net/change_entry.h"

namespace mw {

// The ledger's file in the sandbox, written by whichever thread changes it:
// the one that sends writes a change down before its bytes go, the background
// lane writes what the main loop settles. It keeps its own copy of what it
// holds, so that each write is of the entries as they are, whatever thread
// made it.
//
// Its text is a journal: a first line holding every entry as they stood
// ({"entries":[...]}, which is all an earlier version's file holds), then a
// line for each change since ({"put":{...}}, {"erase":N}, {"damaged":false}),
// appended, and flushed to the disk where it must outlive a power cut (one
// flush, of the file alone). Every kJournalLines lines the whole is written
// anew beside it, flushed and renamed over it.
//
// A last line that runs out before its end (with its break or without, and
// NUL bytes a power cut may leave where the rest was to be) is the one write
// that did not finish, a kill or a power cut as it was appended: its change
// was not sent, since nothing goes before its line is written and flushed.
// It is left out, and every line before it kept. An append that fails takes
// back what it wrote of its line, so that none is appended after half a
// line.
//
// A file that cannot be read as the ledger otherwise (its first line not the
// entries, a line before the last that is not JSON, a line that is none of
// the journal's, an entry whose times or amount no send had, not JSON at all,
// a folder or a FIFO in its place) is never overwritten: it is set aside under
// a name of its own, and the file that replaces it says that one was, until
// the person has been told and has gone on past it.
//
// Its calls to the disk go through kit::files::systemCalls(), where a test
// sees what was written and flushed, by which thread.
class ChangeLedgerFile {
  public:
    // Far more than any ledger holds (an entry is some 300 bytes, and only
    // changes whose outcome is not known stay).
    static constexpr std::size_t kMaximumBytes = 4 * 1024 * 1024;
    // Lines appended before the whole is written anew.
    static constexpr int kJournalLines = 64;

    enum class Reading {
        // No ledger yet: nothing was ever out.
        Absent,
        Read,
        // What stood there was damaged (now, or at an earlier launch whose
        // damage the person has not gone past yet).
        Damaged,
    };
    struct Loaded {
        Reading reading = Reading::Absent;
        std::vector<ChangeEntry> entries;
        // Set aside by this load: the file that says so is still to be
        // written (persist()).
        bool setAsideNow = false;
        // A cut last line was left out by this load: the file is still to be
        // written without it (persist(), off the main loop). Until then the
        // next write writes the whole anew rather than append after it.
        bool dropTailNow = false;
    };

    // The one object of the process that reads and writes `file`: a ledger
    // made anew for the same sandbox (a test's relaunch) reads it under the
    // same lock the writes of the one before it still take, and never half a
    // line one of them is appending.
    static std::shared_ptr<ChangeLedgerFile> at(const std::filesystem::path& file);

    explicit ChangeLedgerFile(std::filesystem::path file);
    ~ChangeLedgerFile();

    // At launch, before any other call: reads, leaves a cut last line out,
    // and sets a damaged file aside.
    Loaded load();

    // Thread-safe. Each answers whether the file now says so; a write that
    // fails leaves the ledger as it was. A file that could not be set aside is
    // never written.
    // `durable`: flushed to the disk before it answers; without, it still
    // outlives a kill of the process (not a power cut).
    bool put(const ChangeEntry& entry, bool durable = true);
    // Outlives a kill, not always a power cut (the entry then comes back).
    bool erase(std::uint64_t id);
    // Writes what it holds anew (after a damaged load: that it was).
    bool persist();
    // The person went on past a damaged ledger.
    bool clearDamage();

    const std::filesystem::path& path() const { return file_; }

  private:
    bool append(const kit::Json& line, bool durable);
    bool writeWhole();
    // The size of the file at the path, opened for appending; nothing where
    // it cannot be appended to.
    std::optional<off_t> openJournal();
    bool setAside();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<ChangeEntry> entries_;
    bool damaged_ = false;
    // What stands at the path could be neither read nor moved: it is kept.
    bool refusing_ = false;
    // The file, open for appending, and the lines appended since it was
    // written whole (kJournalLines where it may not end with a whole line:
    // the next write writes it whole).
    std::unique_ptr<kit::OwnedDescriptor> journal_;
    int lines_ = 0;
};

}  // namespace mw
