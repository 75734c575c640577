/*
 * Inspects, lists, reads, removes and writes files, reporting file-system failures through return
 * values. Each function that takes a caller holds a BlockingCall while it works. Whole-file writes
 * go to a temporary file beside the target, which is then renamed over it, with flushes to disk in
 * the durable form. Opening, writing, syncing, renaming and unlinking on that path go through the
 * current SystemCalls object, which can be replaced; the readers call the system directly.
 */
#include "kit/foundation/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "kit/foundation/blocking_call.h"

namespace kit::files {

namespace fs = std::filesystem;
using Kind = BlockingCall::Kind;

// Looks at the link itself, so a link whose target is gone still exists. remove depends on this to
// notice a link left behind.
bool exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Empty text means the folder passes. Only write access counts: mode 0755 passes, while 0775 is
// refused for its group write bit. The owner comes first because an owner can change the mode at
// will.
std::string whyNotPrivateFolder(uid_t owner, mode_t mode) {
    if (owner != ::geteuid()) return "belongs to another user";
    if ((mode & (S_IWGRP | S_IWOTH)) != 0) return "can be written to by other users";
    return {};
}

// Follows links, unlike exists: a link to a folder counts as a folder.
bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool createDirectories(const fs::path& path, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a folder made", caller);
    std::error_code error;
    fs::create_directories(path, error);
    // The end state decides, because create_directories also answers false for a folder that was
    // already there.
    return files::isDirectory(path);
}

bool remove(const fs::path& path, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a file or folder removed", caller);
    std::error_code error;
    fs::remove_all(path, error);
    // Removing something that was absent counts as success, while a partly removed folder does
    // not. remove_all deletes a link without touching its target.
    return !files::exists(path);
}

std::uint64_t itemSize(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t folderSize(const fs::path& path, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a folder's size added up", caller);
    std::error_code error;
    // A link to a folder gives 0 here, and the walk below does not enter linked folders, so
    // nothing outside the tree is counted and links cannot make it circle.
    if (!fs::is_directory(fs::symlink_status(path, error))) return 0;
    std::uint64_t total = 0;
    // Unreadable entries are skipped: a size is an estimate shown to the user,
    // not a reason to fail.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Subfolders add the size of their own entries too. An error while stepping ends the walk
        // and keeps the total so far.
        total += itemSize(it->path());
    }
    return total;
}

std::vector<fs::path> subpaths(const fs::path& folder, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a folder read", caller);
    std::vector<fs::path> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        paths.push_back(it->path().lexically_relative(folder));
    }
    // Directory order is unspecified, so sorting gives a stable result. A folder that cannot be
    // read gives an empty list, just like an empty folder.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> list(const fs::path& folder, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a folder read", caller);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readFile(const fs::path& path, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a file read", caller);
    // Opened without waiting, and read only as a regular file: a FIFO or a
    // device put in a file's place is refused, never waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    // Holding a value is what lets the loop run: it starts only for a regular file, and a read
    // error takes the value away. An empty file therefore answers an empty string, not nullopt.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.emplace();
    char buffer[8192];
    while (bytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes.reset();
        } else if (got == 0) {
            break;
        } else {
            bytes->append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
}

namespace {
// Never destroyed: the background lane may still write as the process exits.
SystemCalls& realCalls() {
    static SystemCalls* const calls = new SystemCalls;
    return *calls;
}
// Null stands for the real calls. The object pointed to is not owned here.
std::atomic<SystemCalls*> replacement{nullptr};
}  // namespace

// The calls come in pairs: the outer one holds the BlockingCall, the inner one makes the bare
// system call. Both pass on the system's result unchanged.
int SystemCalls::open(const char* path, int flags, mode_t mode, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "open", caller);
    return openFile(path, flags, mode);
}
int SystemCalls::openFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
// writeAll reads errno after this returns, so whatever runs after writeFile, including the end of
// the BlockingCall, must leave errno alone.
ssize_t SystemCalls::write(int fd, const void* bytes, std::size_t count, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "write", caller);
    return writeFile(fd, bytes, count);
}
ssize_t SystemCalls::writeFile(int fd, const void* bytes, std::size_t count) {
    return ::write(fd, bytes, count);
}
int SystemCalls::fsync(int fd, const Caller& caller) {
    const BlockingCall blocking(Kind::FileSync, "fsync", caller);
    return syncFile(fd);
}
int SystemCalls::syncFile(int fd) {
    return ::fsync(fd);
}
// Unlike fsync, this may leave metadata such as the modification time unflushed, but not what is
// needed to read the data back.
int SystemCalls::fdatasync(int fd, const Caller& caller) {
    const BlockingCall blocking(Kind::FileSync, "fdatasync", caller);
    return syncFileData(fd);
}
int SystemCalls::syncFileData(int fd) {
    return ::fdatasync(fd);
}
int SystemCalls::ftruncate(int fd, off_t length, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "ftruncate", caller);
    return truncateFile(fd, length);
}
int SystemCalls::truncateFile(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int SystemCalls::rename(const char* from, const char* to, const Caller& caller) {
    const BlockingCall blocking(Kind::FileRename, "rename", caller);
    return renameFile(from, to);
}
int SystemCalls::renameFile(const char* from, const char* to) {
    return ::rename(from, to);
}
int SystemCalls::unlink(const char* path, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "unlink", caller);
    return unlinkFile(path);
}
int SystemCalls::unlinkFile(const char* path) {
    return ::unlink(path);
}

SystemCalls& systemCalls() {
    // Acquire pairs with the exchange below, so a thread that sees a replacement also sees it
    // fully set up.
    SystemCalls* const replaced = replacement.load(std::memory_order_acquire);
    return replaced ? *replaced : realCalls();
}

// Returns the previous replacement so it can be put back; null brings back the real calls. A
// replacement must outlive any write that began with it, since writers keep a reference
// throughout.
SystemCalls* replaceSystemCalls(SystemCalls* calls) {
    return replacement.exchange(calls, std::memory_order_acq_rel);
}

bool writeAll(int fd, std::string_view bytes, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a file written", caller);
    SystemCalls& calls = systemCalls();
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The system may take only part: of 10000 bytes with 4096 taken, 5904 remain for the next
        // round. After a failure the part already written stays in the file.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {
// Flushes what was written through `path` (a file or a folder) to the disk.
bool syncPath(const fs::path& path) {
    SystemCalls& calls = systemCalls();
    const int fd = calls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool synced = calls.fsync(fd) == 0;
    // close comes first in the condition so that it runs even when the sync failed.
    return ::close(fd) == 0 && synced;
}

bool writeAside(const fs::path& path, std::string_view bytes, std::optional<fs::perms> permissions,
                bool durable) {
    if (path.has_parent_path() && !files::createDirectories(path.parent_path())) return false;
    // A name of our own beside the target, so concurrent writers never share one.
    static std::atomic<unsigned> counter{0};
    fs::path aside = path;
    // For "a.json" in process 1234 the first name is "a.json.tmp-1234-0". Staying in the target's
    // folder keeps the rename within one file system, where it replaces the old file in one step.
    aside += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    // Created with the final permissions so the content is never readable by
    // others, not even between creation and a later chmod.
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : 0666;
    SystemCalls& calls = systemCalls();
    // O_EXCL makes a leftover file of the same name a failure instead of something to overwrite.
    const int fd = calls.open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    // The process mask may have taken bits away; owner-only must be exact.
    if (ok && permissions) ok = ::fchmod(fd, static_cast<mode_t>(*permissions)) == 0;
    // The content is on the disk before its name is: a power cut after the
    // rename never leaves an empty file under it.
    if (ok && durable) ok = calls.fsync(fd) == 0;
    // Closes whatever happened before, so the descriptor is not leaked, and counts a late write
    // error reported by close. This must come before the rename.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = calls.rename(aside.c_str(), path.c_str()) == 0;
    // Up to here the target still has its old content, so only the temporary file needs clearing.
    if (!ok) calls.unlink(aside.c_str());
    // And the rename itself is on the disk once this answers.
    if (ok && durable) ok = syncPath(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return ok;
}
}  // namespace

bool writeFile(const fs::path& path, std::string_view bytes, std::optional<fs::perms> permissions,
               const Caller& caller) {
    const BlockingCall blocking(Kind::FileRename, "a file written aside and renamed into place", caller);
    return writeAside(path, bytes, permissions, false);
}

bool writeFileDurably(const fs::path& path, std::string_view bytes, std::optional<fs::perms> permissions,
                      const Caller& caller) {
    const BlockingCall blocking(Kind::FileSync, "a file written durably", caller);
    return writeAside(path, bytes, permissions, true);
}

FileReading readRegularFile(const fs::path& path, std::size_t maximumBytes, const Caller& caller) {
    const BlockingCall blocking(Kind::FileAccess, "a file read", caller);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // Only ENOENT counts as absent. Other failures, such as a folder that may not be searched,
        // answer Unreadable, so a caller does not take a file it cannot reach for a missing one.
        return {errno == ENOENT ? FileReading::Kind::Absent : FileReading::Kind::Unreadable, {}};
    }
    if (!S_ISREG(info.st_mode)) return {FileReading::Kind::Unreadable, {}};
    // Opened without waiting and without following a link: a FIFO or a link
    // put there after the check is refused, never waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {FileReading::Kind::Unreadable, {}};
    FileReading reading{FileReading::Kind::Read, {}};
    // Checked again on the open descriptor, because the path may have come to name something else
    // since lstat. An oversized file is refused before any of it is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > maximumBytes) {
        reading.kind = FileReading::Kind::Unreadable;
    }
    char buffer[8192];
    while (reading.kind == FileReading::Kind::Read) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The file can grow after the size check, so the limit is tested on each piece: with a
        // limit of 10000 and 8192 held, 1900 more are refused. Exactly the limit passes.
        if (got < 0 || reading.bytes.size() + static_cast<std::size_t>(got) > maximumBytes) {
            reading.kind = FileReading::Kind::Unreadable;
        } else if (got == 0) {
            break;
        } else {
            reading.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // Content read before a failure is not handed out as if it were whole.
    if (reading.kind != FileReading::Kind::Read) reading.bytes.clear();
    return reading;
}

}  // namespace kit::files
