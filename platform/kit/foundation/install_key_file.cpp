/*
 * Keeps a 32-byte random key and a decimal generation number as two owner-only files in a folder
 * outside the application's sandbox. Every operation on them starts with openFolder, which checks
 * the folder and those above it anew and answers a descriptor; the files are then reached relative
 * to that descriptor, so the folder used is the one that was checked. readPrivate and writePrivate
 * do the file work. They share refusal_ with openFolder, which clears it at the start of each
 * operation; later steps store the reason for a failure there, even in const methods.
 */
#include "kit/foundation/install_key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/owned_descriptor.h"
#include "kit/foundation/sandbox.h"

namespace kit {

namespace {
constexpr const char* kKeyFileName = "install.key";
constexpr const char* kGenerationFileName = "install.generation";
// createKey makes exactly this many bytes and reading demands exactly this many, so changing it
// turns existing keys away.
constexpr std::size_t kKeyLength = 32;
// The largest 64-bit number in decimal.
constexpr std::size_t kGenerationLength = 20;
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;

// A folder the sandbox holds travels with every copy of the application's
// files, which is what keeping the key apart is for.
bool insideSandbox(const std::filesystem::path& folder) {
    // Canonical paths resolve links in the part that exists, so a link leading into the sandbox is
    // seen for where it ends.
    std::error_code error;
    const auto sandbox = std::filesystem::weakly_canonical(Sandbox::current().home(), error);
    if (error) return false;
    const auto candidate = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    // The sandbox itself gives "." and a folder in it gives "a/b", both inside; a sibling gives
    // "../x", outside.
    const auto relative = candidate.lexically_relative(sandbox);
    return !relative.empty() && relative.native().rfind("..", 0) != 0;
}

std::string withReason(const std::filesystem::path& path, const std::string& what) {
    return "the secure store keeps nothing: " + path.string() + " " + what;
}

// Absolute, and without a trailing "/": a link named with one is followed
// even when opened not to follow links.
std::filesystem::path plainFolder(const std::filesystem::path& folder) {
    // Empty stands for "no folder" and must stay empty, as openFolder tests for it.
    if (folder.empty()) return folder;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    // "/a/b/../c/" becomes "/a/c/" and then "/a/c"; a bare "/" is kept.
    std::string text = (error ? folder : absolute).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Why a folder above the key's cannot be trusted, or nothing: up to the home
// folder (or to the root for one elsewhere) each must be root's or the
// user's, and writable by no one else unless sticky (as /tmp is), or another
// user could put a folder of theirs in the key's place.
std::string unsafeFolderAbove(const std::filesystem::path& folder) {
    const char* home = std::getenv("HOME");
    // Brought to the same plain form as the key's folder, so that the comparison ending the walk
    // can match.
    const std::filesystem::path last = home != nullptr && *home != '\0' ? plainFolder(home) : "/";
    // Starts at the parent, since openFolder checks the folder itself. For "/home/u/k/keys" it
    // checks "/home/u/k", then "/home/u", and stops there when that is home.
    for (auto above = folder.parent_path();; above = above.parent_path()) {
        struct stat status {};
        // A missing parent is refused too, so openFolder only ever has to make the last folder.
        if (::stat(above.c_str(), &status) != 0) return withReason(above, "cannot be checked");
        if (status.st_uid != 0 && status.st_uid != ::geteuid())
            return withReason(above, "belongs to another user");
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0)
            return withReason(above, "can be written to by other users");
        // Tested after the checks, so the home folder is checked as well. The root is its own
        // parent, which ends the walk for a folder outside home.
        if (above == last || above == above.parent_path()) return {};
    }
}
}  // namespace

// No folder rather than one any local user could make first, such as a fixed
// name in the temporary folder.
std::unique_ptr<InstallKeyFile> InstallKeyFile::fromEnvironment() {
    // A variable set to nothing counts as unset, and MW_KEYCHAIN wins over HOME.
    if (const char* env = std::getenv("MW_KEYCHAIN"); env != nullptr && *env != '\0') {
        return std::make_unique<InstallKeyFile>(env, "");
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::make_unique<InstallKeyFile>(std::filesystem::path(home) / ".marrowell-keychain", "");
    }
    return std::make_unique<InstallKeyFile>(
        std::filesystem::path(),
        "the secure store keeps nothing: neither MW_KEYCHAIN nor HOME names a folder for its key");
}

// Touches no file. The given refusal is reported only when the folder is empty; otherwise
// openFolder finds its own reasons.
InstallKeyFile::InstallKeyFile(std::filesystem::path folder, std::string refusal)
    : folder_(plainFolder(folder)), chosenRefusal_(std::move(refusal)) {}

std::filesystem::path InstallKeyFile::keyPath() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / kKeyFileName;
}

// Empty also when the folder or file is merely absent, which is how a caller tells "no key yet"
// from a key that was refused.
std::string InstallKeyFile::refusal() const {
    return refusal_;
}

// Answers a descriptor the caller must close, or -1. Without `create`, an absent folder gives -1
// and leaves refusal_ empty. The sandbox and the folders above are checked before mkdir, so
// nothing is made in a refused place.
int InstallKeyFile::openFolder(bool create) const {
    refusal_.clear();
    if (folder_.empty()) {
        refusal_ = chosenRefusal_;
        return -1;
    }
    if (insideSandbox(folder_)) {
        refusal_ = withReason(folder_, "is inside the application's folder, which backups carry");
        return -1;
    }
    if (refusal_ = unsafeFolderAbove(folder_); !refusal_.empty()) return -1;
    // Made private from the start; an existing folder keeps the mode its
    // owner gave it, and is refused below if that lets others in.
    if (create && ::mkdir(folder_.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
        refusal_ = withReason(folder_, "cannot be made: " + std::generic_category().message(errno));
        return -1;
    }
    const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            refusal_ =
                withReason(folder_, errno == ELOOP || errno == ENOTDIR
                                        ? "is a link or not a folder"
                                        : "cannot be opened: " + std::generic_category().message(errno));
        }
        return -1;
    }
    struct stat status {};
    // Asked of the open descriptor and not of the path, so the answer holds for the very folder
    // handed back even if the path is changed meanwhile.
    if (::fstat(descriptor, &status) != 0) {
        refusal_ = withReason(folder_, "belongs to another user");
    } else if (const std::string why = files::whyNotPrivateFolder(status.st_uid, status.st_mode);
               !why.empty()) {
        refusal_ = withReason(folder_, why);
    }
    if (refusal_.empty()) return descriptor;
    ::close(descriptor);
    return -1;
}

// With `exact` the file must have `size` bytes, otherwise at most that many. refusal_ must be
// empty on entry, because it is what decides below whether the checks passed. Nothing with an
// empty refusal_ means the file is absent.
std::optional<std::string> InstallKeyFile::readPrivate(int folder, const char* name, std::size_t size,
                                                       bool exact) const {
    // Not blocking: a pipe planted under the name must not hold the reader.
    const OwnedDescriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const auto path = folder_ / name;
    if (!file.valid()) {
        if (errno != ENOENT) refusal_ = withReason(path, errno == ELOOP ? "is a link" : "cannot be read");
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        refusal_ = withReason(path, "is not a regular file");
    } else if (status.st_uid != ::geteuid()) {
        refusal_ = withReason(path, "belongs to another user");
    } else if (status.st_nlink != 1) {
        refusal_ = withReason(path, "has another name (a hard link) that it could be changed through");
    } else if ((status.st_mode & 0777) != kPrivateFile) {
        // An exact match, so a stricter mode such as 0400 is refused as well.
        refusal_ = withReason(path, "is not readable by its owner alone (0600)");
    } else if (exact ? static_cast<std::size_t>(status.st_size) != size
                     : static_cast<std::size_t>(status.st_size) > size) {
        refusal_ = withReason(path, "has the wrong size");
    }
    if (!refusal_.empty()) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        // An error or an early end, as when the file was cut short after fstat, leaves `done`
        // short and the whole read fails.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done == bytes.size()) return bytes;
    // The part already read may be key material, so it is wiped before the string is released.
    wipe(bytes);
    refusal_ = withReason(path, "cannot be read");
    return std::nullopt;
}

// Written aside, then linked (a new key: whoever made one first wins) or
// renamed (a new number) into place, so no reader sees half a file.
bool InstallKeyFile::writePrivate(int folder, const char* name, const std::string& bytes,
                                  bool replace) const {
    // Six random bytes give twelve hex digits after the name. The file sits in the same folder
    // because neither a link nor a rename can cross file systems.
    const std::string aside = std::string(name) + "." + hexLower(randomBytes(6));
    bool written = false;
    {
        const OwnedDescriptor file(::openat(
            folder, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
        if (!file.valid()) {
            refusal_ = withReason(folder_, "cannot be written to");
            return false;
        }
        // The process's umask can take bits away from the mode given to openat, and readPrivate
        // accepts 0600 only, so the mode is set again. A short write counts as a failure. The
        // content is flushed before the name points to it.
        written = ::fchmod(file.get(), kPrivateFile) == 0 &&
                  ::write(file.get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(file.get()) == 0;
    }
    bool placed = false;
    if (written) {
        // linkat fails when the name exists; renameat replaces it. After a link the file has two
        // names until the unlink below, which must stay: readPrivate refuses a link count other
        // than 1.
        placed = replace ? ::renameat(folder, aside.c_str(), folder, name) == 0
                         : ::linkat(folder, aside.c_str(), folder, name, 0) == 0;
    }
    ::unlinkat(folder, aside.c_str(), 0);
    if (!placed && refusal_.empty()) refusal_ = withReason(folder_ / name, "cannot be written");
    return placed;
}

std::optional<std::string> InstallKeyFile::key() const {
    const OwnedDescriptor folder(openFolder(false));
    if (!folder.valid()) return std::nullopt;
    return readPrivate(folder.get(), kKeyFileName, kKeyLength, true);
}

// Looks only at whether the name is there, without following a link. True does not promise that
// key() will accept the file.
bool InstallKeyFile::hasKey() const {
    const OwnedDescriptor folder(openFolder(false));
    struct stat status {};
    return folder.valid() && ::fstatat(folder.get(), kKeyFileName, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Answers the existing key when there is one, and never replaces it. The result is read back from
// disk, so a new key passes the same checks and a process that lost the race gets the winner's.
std::optional<std::string> InstallKeyFile::createKey() {
    const OwnedDescriptor folder(openFolder(true));
    if (!folder.valid()) {
        // The folder can vanish between being made and being opened, which openFolder reports
        // without a reason.
        if (refusal_.empty()) refusal_ = withReason(folder_, "cannot be made");
        return std::nullopt;
    }
    struct stat status {};
    if (::fstatat(folder.get(), kKeyFileName, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        std::string made = randomBytes(kKeyLength);
        const bool placed = writePrivate(folder.get(), kKeyFileName, made, false);
        wipe(made);
        // Another process may have linked its key first: that one is used.
        if (!placed && ::fstatat(folder.get(), kKeyFileName, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        // Losing the race left "cannot be written" here, and readPrivate would take that for a
        // failed check.
        refusal_.clear();
    }
    return readPrivate(folder.get(), kKeyFileName, kKeyLength, true);
}

std::optional<std::uint64_t> InstallKeyFile::generation() const {
    const OwnedDescriptor folder(openFolder(false));
    if (!folder.valid()) return std::nullopt;
    struct stat status {};
    // No file yet means generation 0, while nothing means the number could not be learned.
    if (::fstatat(folder.get(), kGenerationFileName, &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return 0;
    const auto text = readPrivate(folder.get(), kGenerationFileName, kGenerationLength, false);
    if (!text) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // The whole text must be one number: an empty file, "12x" or a trailing newline is damaged,
    // and so are twenty digits beyond 2^64 - 1.
    if (error != std::errc() || end != text->data() + text->size()) {
        refusal_ = withReason(folder_ / kGenerationFileName, "is damaged");
        return std::nullopt;
    }
    return number;
}

bool InstallKeyFile::removeKey() {
    const OwnedDescriptor folder(openFolder(false));
    // An absent folder leaves refusal_ empty and counts as removed; a refused one answers false.
    if (!folder.valid()) return refusal_.empty();
    bool removed = true;
    for (const char* name : {kKeyFileName, kGenerationFileName}) {
        // A name already gone is no failure, and a failure on the key does not keep the number
        // from being removed.
        if (::unlinkat(folder.get(), name, 0) != 0 && errno != ENOENT) removed = false;
    }
    return removed;
}

// Does not make the folder, so it fails until createKey has. The text is at most 20 digits with no
// newline, as generation() expects.
bool InstallKeyFile::setGeneration(std::uint64_t generation) {
    const OwnedDescriptor folder(openFolder(false));
    return folder.valid() &&
           writePrivate(folder.get(), kGenerationFileName, std::to_string(generation), true);
}

}  // namespace kit
