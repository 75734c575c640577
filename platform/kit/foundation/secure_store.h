#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

// The platform's secure store, what a phone's keychain is to an application:
// small secrets kept apart from the user defaults, each sealed with
// AES-256-GCM under a key made at random for this install.
//
// The sealed items live in the sandbox (Library/Keychain); the key lives in a
// folder of its own outside the sandbox, readable by its owner only, so a copy
// of the application's files (a backup, a shared or stolen folder) carries
// nothing that opens. Nothing that ships with the client opens them either.
//
// The key folder defaults to $MW_KEYCHAIN, else ~/.marrowell-keychain, else a
// folder under the system's temporary directory; tests point it elsewhere.
// An item that cannot be opened (no key, another install's key, a damaged or
// moved item) reads as unset: the secret is lost, never guessed at.
class SecureStore {
  public:
    static SecureStore& standard();
    static void setKeyFolder(std::filesystem::path folder);

    // Unset distinct from empty, as in the user defaults.
    std::optional<std::string> string(const std::string& name) const;
    // True when the item is on disk, sealed, when this returns.
    bool setString(const std::string& name, const std::string& secret);
    // True when nothing is left under name.
    bool remove(const std::string& name);

    std::filesystem::path itemsPath() const;
    std::filesystem::path keyPath() const;

  private:
    SecureStore();
    std::optional<std::string> key(bool create) const;

    mutable std::mutex mutex_;
    std::filesystem::path keyFolder_;
};

}  // namespace kit
