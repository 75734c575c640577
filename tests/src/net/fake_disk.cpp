/*
 * Carries file calls through to the real file system and keeps beside it a model of what has
 * reached the disk. A successful file flush copies the file's bytes into flushed_, a flush of the
 * watched folder replaces names_, and writes, truncations and renames change neither. image()
 * joins the two, and a power cut writes that join back into the folder and builds the model
 * afresh. The model, the log and the failure switches share mutex_, which is not recursive, so a
 * helper that locks it must be called with it free.
 */
#include "fake_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "kit/foundation/run_loop.h"

namespace mw::testing {

namespace fake_disk {
namespace {

// The descriptor's file as the process sees it, whatever it is named now.
std::filesystem::path procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Gives the name the open file has now, or an empty path when the link cannot be read.
std::filesystem::path pathOf(int fd) {
    std::error_code error;
    return std::filesystem::read_symlink(procPath(fd), error);
}

// Opens the file afresh, so reading starts at byte 0 and leaves the offset of the caller's
// descriptor alone, even of one opened only for writing. A file that cannot be opened reads as
// empty.
std::string bytesAt(const std::filesystem::path& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

}  // namespace
}  // namespace fake_disk

FakeDisk::FakeDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    startOver();
    replaced_ = kit::files::replaceSystemCalls(this);
}

FakeDisk::~FakeDisk() {
    kit::files::replaceSystemCalls(replaced_);
}

std::vector<FakeDisk::Call> FakeDisk::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

void FakeDisk::forgetCalls() {
    const std::lock_guard lock(mutex_);
    calls_.clear();
}

FakeDisk::Image FakeDisk::image() const {
    const std::lock_guard lock(mutex_);
    Image image;
    for (const auto& [name, node] : names_) {
        // The walk goes by names_: a name without flushed bytes gives an empty file, and bytes
        // flushed under a name the folder's flush has not seen are left out.
        const auto found = flushed_.find(node);
        image[name] = found == flushed_.end() ? std::string() : found->second;
    }
    return image;
}

void FakeDisk::cutPower() {
    cutPowerAt(image());
}

void FakeDisk::cutPowerAt(const Image& image) {
    // The old files are unlinked, not overwritten, so a descriptor still open from before the cut
    // keeps pointing at the lost file and cannot write into the restored one.
    for (const auto& [name, node] : namesNow()) ::unlink((folder_ / name).c_str());
    for (const auto& [name, bytes] : image) fake_disk::writeBytes(folder_ / name, bytes);
    startOver();
}

void FakeDisk::limitWrites(std::optional<std::size_t> bytes) {
    const std::lock_guard lock(mutex_);
    writesLeft_ = bytes;
}

void FakeDisk::failSyncs(bool fail) {
    const std::lock_guard lock(mutex_);
    failSyncs_ = fail;
}

void FakeDisk::failTruncates(bool fail) {
    const std::lock_guard lock(mutex_);
    failTruncates_ = fail;
}

int FakeDisk::openFile(const char* path, int flags, mode_t mode) {
    struct stat info {};
    // Asked before the open, since afterwards a file it made looks like one that stood there. An
    // existing file keeps its flushed bytes even when the flags truncate it.
    const bool existed = ::lstat(path, &info) == 0;
    const int fd = ::open(path, flags, mode);
    if (fd >= 0 && !existed && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A new file: none of it has reached the disk, whatever file had its
        // number before.
        const std::lock_guard lock(mutex_);
        flushed_[{info.st_dev, info.st_ino}].clear();
    }
    return fd;
}

ssize_t FakeDisk::writeFile(int fd, const void* bytes, std::size_t count) {
    const std::lock_guard lock(mutex_);
    if (writesLeft_) {
        if (*writesLeft_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        // With 10 bytes left, a write of 25 puts down 10 and returns 10; the next one fails with
        // ENOSPC.
        count = std::min(count, *writesLeft_);
    }
    const ssize_t written = ::write(fd, bytes, count);
    if (written <= 0) return written;
    if (writesLeft_) *writesLeft_ -= static_cast<std::size_t>(written);
    note(Call::Kind::Write, fake_disk::pathOf(fd), std::string(static_cast<const char*>(bytes), written));
    return written;
}

int FakeDisk::syncFile(int fd) {
    if (failingSyncs()) {
        errno = EIO;
        return -1;
    }
    // The real flush runs as the argument is evaluated, so sync() gets its result and records it
    // only when it is 0.
    return sync(fd, Call::Kind::FileSync, ::fsync(fd));
}

int FakeDisk::syncFileData(int fd) {
    if (failingSyncs()) {
        errno = EIO;
        return -1;
    }
    return sync(fd, Call::Kind::DataSync, ::fdatasync(fd));
}

bool FakeDisk::failingSyncs() const {
    const std::lock_guard lock(mutex_);
    return failSyncs_;
}

int FakeDisk::sync(int fd, Call::Kind kind, int result) {
    struct stat info {};
    struct stat folder {};
    if (result != 0 || ::fstat(fd, &info) != 0) return result;
    if (S_ISDIR(info.st_mode)) {
        kind = Call::Kind::FolderSync;
        // Device and inode identify the folder by whatever path it was opened. A flush of another
        // folder is logged but leaves names_ alone.
        if (::stat(folder_.c_str(), &folder) == 0 && folder.st_dev == info.st_dev &&
            folder.st_ino == info.st_ino) {
            auto names = namesNow();
            const std::lock_guard lock(mutex_);
            names_ = std::move(names);
            // A file made behind the disk's back: none of it was flushed.
            for (const auto& [name, node] : names_) flushed_.try_emplace(node);
        }
    } else if (S_ISREG(info.st_mode)) {
        // A data flush takes the size with it, as it does the bytes.
        std::string bytes = fake_disk::bytesAt(fake_disk::procPath(fd));
        const std::lock_guard lock(mutex_);
        flushed_[{info.st_dev, info.st_ino}] = std::move(bytes);
    }
    // The locks taken above ended with their blocks; one still held here would deadlock.
    const std::lock_guard lock(mutex_);
    note(kind, fake_disk::pathOf(fd));
    return result;
}

int FakeDisk::truncateFile(int fd, off_t length) {
    {
        const std::lock_guard lock(mutex_);
        if (failTruncates_) {
            errno = EIO;
            return -1;
        }
    }
    // flushed_ keeps the old bytes: a file flushed as abcdef and then cut to 2 bytes comes back
    // whole after a power cut, until it is flushed again.
    const int result = ::ftruncate(fd, length);
    if (result == 0) {
        const std::lock_guard lock(mutex_);
        note(Call::Kind::Truncate, fake_disk::pathOf(fd));
    }
    return result;
}

int FakeDisk::renameFile(const char* from, const char* to) {
    const int result = ::rename(from, to);
    if (result == 0) {
        const std::lock_guard lock(mutex_);
        note(Call::Kind::Rename, to);
    }
    return result;
}

void FakeDisk::note(Call::Kind kind, std::filesystem::path path, std::string bytes) {
    calls_.push_back({kind, std::move(path), std::move(bytes), std::this_thread::get_id(),
                      kit::RunLoop::main().isMainThread()});
}

void FakeDisk::startOver() {
    auto names = namesNow();
    const std::lock_guard lock(mutex_);
    names_ = std::move(names);
    flushed_.clear();
    for (const auto& [name, node] : names_) flushed_[node] = fake_disk::bytesAt(folder_ / name);
}

// A folder that cannot be read gives no names, and an error midway ends the walk with those found
// so far.
std::map<std::string, FakeDisk::Node> FakeDisk::namesNow() const {
    std::map<std::string, Node> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names[it->path().filename().string()] = {info.st_dev, info.st_ino};
    }
    return names;
}

}  // namespace mw::testing
