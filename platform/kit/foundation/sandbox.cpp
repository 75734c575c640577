/*
 * Picks one root folder for the process and hands out paths beneath it. The root comes from the
 * environment when current() is first called, and setRoot() can replace it. The path getters go
 * through folder(), which makes the standard folders on first use, so unsafeRoot() has to be asked
 * before them to judge the root as it was found.
 */
#include "kit/foundation/sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "kit/foundation/files.h"

namespace kit {

namespace {
// An empty variable counts as unset: with only HOME=/home/u the root is /home/u/.marrowell, and
// with neither it is an empty path.
std::filesystem::path defaultRoot() {
    if (const char* env = std::getenv("MW_SANDBOX"); env != nullptr && *env != '\0') return env;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".marrowell";
    }
    return {};
}

void createStandardFolders(const std::filesystem::path& root) {
    // Joined to an empty root, the names would land in the working directory.
    if (root.empty()) return;
    std::error_code error;
    for (const char* relative : {"Documents", "Library/Caches", "Library/Preferences", "tmp"}) {
        std::filesystem::create_directories(root / relative, error);
    }
}
}  // namespace

Sandbox& Sandbox::current() {
    static Sandbox sandbox;
    return sandbox;
}

Sandbox::Sandbox() : root_(defaultRoot()) {}

void Sandbox::setRoot(std::filesystem::path root) {
    Sandbox& sandbox = current();
    std::lock_guard lock(sandbox.mutex_);
    sandbox.root_ = std::move(root);
    // The mutex is held and not recursive, so nothing here may call folder().
    createStandardFolders(sandbox.root_);
    sandbox.created_ = true;
}

bool Sandbox::chosen() const {
    std::lock_guard lock(mutex_);
    return !root_.empty();
}

std::string Sandbox::unsafeRoot() const {
    std::lock_guard lock(mutex_);
    struct stat status {};
    // Not there yet: it is made the user's own.
    if (root_.empty() || ::lstat(root_.c_str(), &status) != 0) return {};
    const std::string named = root_.string();
    // lstat does not follow links, so a symbolic link as root ends here.
    if (!S_ISDIR(status.st_mode)) return named + " is not a folder";
    const std::string why = files::whyNotPrivateFolder(status.st_uid, status.st_mode);
    return why.empty() ? why : named + " " + why;
}

std::filesystem::path Sandbox::folder(const std::filesystem::path& relative) const {
    std::lock_guard lock(mutex_);
    if (!created_) {
        createStandardFolders(root_);
        created_ = true;
    }
    // Joining an empty path would add a trailing slash to what home() returns.
    return relative.empty() ? root_ : root_ / relative;
}

std::filesystem::path Sandbox::home() const {
    return folder({});
}
std::filesystem::path Sandbox::documents() const {
    return folder("Documents");
}
std::filesystem::path Sandbox::library() const {
    return folder("Library");
}
std::filesystem::path Sandbox::caches() const {
    return folder("Library/Caches");
}
std::filesystem::path Sandbox::preferences() const {
    return folder("Library/Preferences");
}
std::filesystem::path Sandbox::tmp() const {
    return folder("tmp");
}

}  // namespace kit
