#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "net/change_entry.h"

namespace mw {

// The ledger's file in the sandbox. Written whole, atomically and durably
// (kit::files::writeFileDurably), by whichever thread changes it: the one
// that sends writes a change down before its bytes go, the background lane
// writes what the main loop settles. It keeps its own copy of what it holds,
// so that each write is of the entries as they are, whatever thread made it.
//
// A file that cannot be read as the ledger (cut short, not JSON, a member
// that is no entry, a folder or a FIFO in its place) is never overwritten: it
// is set aside under a name of its own, and the file that replaces it says
// that one was, until the person has been told and has gone on past it.
class ChangeLedgerFile {
  public:
    // Far more than any ledger holds (an entry is some 300 bytes, and only
    // changes whose outcome is not known stay).
    static constexpr std::size_t kMaximumBytes = 4 * 1024 * 1024;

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
    };

    explicit ChangeLedgerFile(std::filesystem::path file);

    // At launch, before any other call: reads, and sets a damaged file aside.
    Loaded load();

    // Thread-safe. Each answers whether the file now says so; a write that
    // fails leaves the file as it was. A file that could not be set aside is
    // never written.
    // `durable`: flushed to the disk before it answers; without, it still
    // outlives a kill of the process (not a power cut).
    bool put(const ChangeEntry& entry, bool durable = true);
    // Outlives a kill, not always a power cut (the entry then comes back).
    bool erase(std::uint64_t id);
    // Writes what it holds as it is (after a damaged load: that it was).
    bool persist();
    // The person went on past a damaged ledger.
    bool clearDamage();

    const std::filesystem::path& path() const { return file_; }

  private:
    bool writeLocked(bool durable = true);
    bool setAside();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<ChangeEntry> entries_;
    bool damaged_ = false;
    // What stands at the path could be neither read nor moved: it is kept.
    bool refusing_ = false;
};

}  // namespace mw
