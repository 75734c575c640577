#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kit/foundation/call_site.h"
#include "kit/foundation/install_key_keeper.h"
#include "kit/foundation/json.h"

namespace kit {

// The platform's secure store, what a phone's keychain is to an application:
// small secrets kept apart from the user defaults, each sealed with
// AES-256-GCM under a key made at random for this install.
//
// The sealed items live in the sandbox (Library/Keychain); the key lives
// where the desktop keeps secrets: in its Secret Service where one answers
// (SecretServiceKeeper), otherwise in a private folder outside the sandbox
// (InstallKeyFile), so a
// copy of the application's files (a backup, a shared or stolen folder)
// carries nothing that opens. Nothing that ships with the client opens them
// either.
//
// Every write seals the store's write number over every item, by name and
// sealed text, and keeps the number with the key: items put back from an
// older copy carry an older number, and an item removed, added or put back
// from another write breaks the number's seal; either way the store is
// refused whole, as if it were empty. An item that cannot be opened (no key,
// another install's key, a damaged, moved or rolled-back item) reads as
// unset: the secret is lost, never guessed at.
class SecureStore {
  public:
    static SecureStore& standard();
    // The key file in this folder; tests point it at one of their own.
    static void setKeyFolder(std::filesystem::path folder);
    static void setKeyKeeper(std::unique_ptr<InstallKeyKeeper> keeper);
    // Where the desktop keeps secrets: its Secret Service where one answers,
    // which takes over a key an earlier install kept in a file; else the key
    // file (InstallKeyFile::fromEnvironment).
    static std::unique_ptr<InstallKeyKeeper> desktopKeeper();

    // Each of these asks the key keeper (the Secret Service over D-Bus, or a
    // file) and reads or writes the items' file: a blocking call asked for by
    // `caller` (kit/foundation/blocking_call.h), never for the main loop.

    // Unset distinct from empty, as in the user defaults.
    std::optional<std::string> string(const std::string& name,
                                      const CallSite& caller = CallSite::current()) const;
    // True when the item is on disk, sealed, when this returns.
    bool setString(const std::string& name, const std::string& secret,
                   const CallSite& caller = CallSite::current());
    // True when nothing is left under name.
    bool remove(const std::string& name, const CallSite& caller = CallSite::current());
    // Whether this install has had a store: a key made for it, or items on
    // disk, whether or not they can still be opened.
    bool exists(const CallSite& caller = CallSite::current()) const;
    // Why nothing could be stored, for the user; empty when the last write
    // went through.
    std::string refusal() const;
    // Whether items lie on disk that do not open as this install's latest
    // under its key: damaged, edited, put back from an older copy or sealed
    // under another install's key. False where there is no key at all.
    bool refusedWhole(const CallSite& caller = CallSite::current()) const;
    // Replaces the items with none, under the next write number, so that a
    // store refused whole is found so once. True when it was replaced.
    bool startAfresh(const CallSite& caller = CallSite::current());
    // Whether items lie on disk whose key cannot be had now, and why not (a
    // locked keyring, a key folder or file that is not to be trusted): they
    // are kept as they are for when it can. Empty when it can, or when there
    // is nothing to open.
    std::string heldShut(const CallSite& caller = CallSite::current()) const;

    std::filesystem::path itemsPath() const;
    // Empty when the key is not in a file.
    std::filesystem::path keyPath() const;

  private:
    SecureStore() = default;
    // The keeper, chosen at the first use unless one was set.
    InstallKeyKeeper& keeper() const;
    // The items when they are this install's latest, else nothing.
    std::optional<Json> trustedItems(const std::string& key) const;
    bool commit(const std::string& key, Json items) const;

    mutable std::mutex mutex_;
    mutable std::unique_ptr<InstallKeyKeeper> keeper_;
    std::string refusal_;
    // The refusal last written to the standard error, said once.
    std::string said_;
};

}  // namespace kit
