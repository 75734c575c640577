#pragma once

#include <memory>
#include <string>

#include "kit/foundation/install_key_keeper.h"

namespace kit {

// The install key in the desktop's Secret Service (a keyring daemon on the
// session bus), which keeps it locked with the user's login and does not put
// it in the home folder in the clear, so a copy of the home folder opens
// nothing. The key and the store's write number are two items of the
// client's own schema in the default collection, named by the install they
// belong to (its sandbox folder): two installs on one desktop (a run and a
// test's client, say) each keep their own, so one's writes never make the
// other's store look rolled back.
class SecretServiceKeeper : public InstallKeyKeeper {
  public:
    // Nothing when no Secret Service answers on the session bus.
    static std::unique_ptr<SecretServiceKeeper> connect(std::string install);

    std::optional<std::string> key() const override;
    std::optional<std::string> createKey() override;
    bool hasKey() const override;
    std::optional<std::uint64_t> generation() const override;
    bool setGeneration(std::uint64_t generation) override;
    std::string refusal() const override;
    // Keeps a key made before, with its store's write number, when there is
    // none here yet.
    bool adopt(const std::string& key, std::uint64_t generation);

  private:
    explicit SecretServiceKeeper(std::string install) : install_(std::move(install)) {}
    // The item's text; nothing when it is absent or cannot be read.
    std::optional<std::string> lookup(const char* item) const;
    bool store(const char* item, const char* label, const std::string& text) const;

    std::string install_;
    mutable std::string refusal_;
    // Whether the last lookup found its item only locked.
    mutable bool locked_ = false;
};

}  // namespace kit
