#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

// Where the secure store's install key lives, with the number of the store's
// last write beside it: the items file is in the sandbox, where a copy of an
// older one can be put back, so the store trusts its items only while their
// sealed number is the one kept here.
class InstallKeyKeeper {
  public:
    virtual ~InstallKeyKeeper() = default;

    // Nothing when there is no key or the one there is not to be trusted.
    virtual std::optional<std::string> key() const = 0;
    // The key, made first when there is none; nothing when none can be kept.
    virtual std::optional<std::string> createKey() = 0;
    // Whether a key has been made for this install, trusted or not.
    virtual bool hasKey() const = 0;
    // The number of the store's last write; 0 before the first.
    virtual std::optional<std::uint64_t> generation() const = 0;
    virtual bool setGeneration(std::uint64_t generation) = 0;
    // Why the last call failed, for the user to act on; empty when it did not.
    virtual std::string refusal() const = 0;
    // The file the key is in; empty when it is not in a file.
    virtual std::filesystem::path keyPath() const { return {}; }
};

}  // namespace kit
