#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace kit {

// The application's own folders, all under one root chosen at start: home,
// Documents, Library, Library/Caches, Library/Preferences and tmp. Tests point
// the root at a fresh temporary folder.
//
// The root defaults to $MW_SANDBOX, else ~/.marrowell. With neither there is
// none: a fixed folder under the system's temporary directory is one another
// user could have made first, so the program refuses to start (chosen()).
// The folders are created when the root is set, and again on each access if
// something removed them.
class Sandbox {
  public:
    static Sandbox& current();
    static void setRoot(std::filesystem::path root);

    // Whether a root was named, by setRoot(), $MW_SANDBOX or $HOME.
    bool chosen() const;
    // Why the root named cannot hold the user's files (naming it), or
    // nothing: one that
    // is there already must be the user's and writable by no one else, or
    // another user could replace what is kept in it (the secure store's
    // files, the ledger of changes).
    std::string unsafeRoot() const;

    std::filesystem::path home() const;
    std::filesystem::path documents() const;
    std::filesystem::path library() const;
    std::filesystem::path caches() const;
    std::filesystem::path preferences() const;
    std::filesystem::path tmp() const;

  private:
    Sandbox();
    std::filesystem::path folder(const std::filesystem::path& relative) const;

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    mutable bool created_ = false;
};

}  // namespace kit
