#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/call_site.h"

namespace kit::files {

// Every call here that reads, writes, makes, removes, renames or syncs is a
// blocking call (kit/foundation/blocking_call.h): `caller` is the code that
// asked for it, named when it runs on the main loop.
using Caller = CallSite;

// Read and write by the owner only (0600): for files that hold the user's data.
inline constexpr std::filesystem::perms kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// None of these throw: a failure answers false, nothing, zero or empty.
bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);
bool createDirectories(const std::filesystem::path& path, const Caller& caller = Caller::current());
// Removes a file or a whole folder; true when nothing is left at path.
bool remove(const std::filesystem::path& path, const Caller& caller = Caller::current());
// Why a folder owned by `owner` with `mode` cannot hold what is the user's
// alone, or nothing: it must be the user's own and writable by no one else,
// or another user could replace what is kept in it.
std::string whyNotPrivateFolder(uid_t owner, mode_t mode);

// The size of the item at path as the file system reports it, in bytes: a
// file's length, a folder's own entry (not what it holds), a symbolic link as
// itself. 0 when nothing is there.
std::uint64_t itemSize(const std::filesystem::path& path);
// The sizes of every item below a folder, at any depth, files and folders
// alike (each sub-folder with its own entry), added up. The folder's own entry
// does not count, so an empty folder answers 0; so does an absent path.
std::uint64_t folderSize(const std::filesystem::path& path, const Caller& caller = Caller::current());
// Every path below a folder, at any depth, relative to it, sorted.
std::vector<std::filesystem::path> subpaths(const std::filesystem::path& folder,
                                            const Caller& caller = Caller::current());

// The names directly inside a folder, sorted; empty when absent.
std::vector<std::string> list(const std::filesystem::path& folder, const Caller& caller = Caller::current());

// The whole content of a regular file (a link to one is followed); nothing
// when it cannot be read or is anything else (a folder, a FIFO, a device),
// which is never waited on.
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    const Caller& caller = Caller::current());
// Replaces the whole content of a file, creating its folder if needed. The new
// content appears at once or not at all (written aside, then renamed), so a
// reader never sees half a file. With `permissions` the file has exactly those
// from the moment it exists; otherwise the process's defaults.
bool writeFile(const std::filesystem::path& path, std::string_view bytes,
               std::optional<std::filesystem::perms> permissions = std::nullopt,
               const Caller& caller = Caller::current());
// writeFile(), and what it wrote survives a power cut once it answers true: the
// content reaches the disk before its rename, and the folder after it. Slow
// (two flushes): never on the main loop.
bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes,
                      std::optional<std::filesystem::perms> permissions = std::nullopt,
                      const Caller& caller = Caller::current());

// Writes all of `bytes` to an open descriptor, going on after a partial write
// or an interrupted one; false at the first error.
bool writeAll(int fd, std::string_view bytes, const Caller& caller = Caller::current());

// The system's calls that decide what outlives a power cut: those of the
// durable writes above and of files that append and flush by themselves (the
// change ledger's journal). Each answers as the system call does (-1 and
// errno on failure). The real calls, unless a test puts its own in their
// place, a disk that records what was written and flushed, by which thread,
// and what a power cut would leave: one virtual call beside each system call.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;
    // Each a blocking call asked for by `caller`, then the call in use.
    int open(const char* path, int flags, mode_t mode, const Caller& caller = Caller::current());
    ssize_t write(int fd, const void* bytes, std::size_t count, const Caller& caller = Caller::current());
    int fsync(int fd, const Caller& caller = Caller::current());
    int fdatasync(int fd, const Caller& caller = Caller::current());
    int ftruncate(int fd, off_t length, const Caller& caller = Caller::current());
    int rename(const char* from, const char* to, const Caller& caller = Caller::current());
    int unlink(const char* path, const Caller& caller = Caller::current());

  protected:
    // What a disk of a test's own puts in the system's place.
    virtual int openFile(const char* path, int flags, mode_t mode);
    virtual ssize_t writeFile(int fd, const void* bytes, std::size_t count);
    virtual int syncFile(int fd);
    virtual int syncFileData(int fd);
    virtual int truncateFile(int fd, off_t length);
    virtual int renameFile(const char* from, const char* to);
    virtual int unlinkFile(const char* path);
};
// The calls in use.
SystemCalls& systemCalls();
// Puts `calls` in their place (nullptr: the real ones) and answers those it
// replaced (nullptr for the real ones). Only while no file is being written:
// the calls in use are not waited for.
SystemCalls* replaceSystemCalls(SystemCalls* calls);

// A file's content, told apart from its absence. Anything but a regular file
// (a folder, a FIFO, a device, a link), a file longer than `maximumBytes` and
// one that cannot be read are Unreadable, and nothing waits on them.
struct FileReading {
    enum class Kind { Absent, Read, Unreadable };
    Kind kind = Kind::Absent;
    std::string bytes;
};
FileReading readRegularFile(const std::filesystem::path& path, std::size_t maximumBytes,
                            const Caller& caller = Caller::current());

}  // namespace kit::files
