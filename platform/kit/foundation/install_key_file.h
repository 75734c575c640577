#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kit/foundation/install_key_keeper.h"

namespace kit {

// The install key in a file of its own, for a desktop without a Secret
// Service: install.key in a folder outside the sandbox, with the store's write
// number beside it in install.generation.
//
// The key is trusted only as a private file would be: the folder is a real
// folder (not a link, however it is named) of the user's own that no one
// else may write to, under folders up to the home folder that are root's or
// the user's and that no one else may write to (unless sticky, as /tmp is);
// the key is a regular file of the user's own with no other name, 0600, of
// exactly 32 bytes, opened without following a link. A missing folder is made 0700; one that
// exists is never re-moded, since it may be one the user was merely pointed
// at. Anything else refuses, with the reason in refusal().
class InstallKeyFile : public InstallKeyKeeper {
  public:
    // An empty folder is one that could not be chosen; refusal is why.
    InstallKeyFile(std::filesystem::path folder, std::string refusal);
    // In $MW_KEYCHAIN, else ~/.marrowell-keychain; with neither, nowhere.
    static std::unique_ptr<InstallKeyFile> fromEnvironment();

    std::optional<std::string> key() const override;
    std::optional<std::string> createKey() override;
    bool hasKey() const override;
    std::optional<std::uint64_t> generation() const override;
    bool setGeneration(std::uint64_t generation) override;
    std::string refusal() const override;

    // Removes the key and its write number; true when neither is left.
    bool removeKey();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path keyPath() const override;

  private:
    // The folder opened after its checks, or -1 with refusal_ set.
    int openFolder(bool create) const;
    std::optional<std::string> readPrivate(int folder, const char* name, std::size_t size, bool exact) const;
    bool writePrivate(int folder, const char* name, const std::string& bytes, bool replace) const;

    std::filesystem::path folder_;
    std::string chosenRefusal_;
    mutable std::string refusal_;
};

}  // namespace kit
