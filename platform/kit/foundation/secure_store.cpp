#include "kit/foundation/secure_store.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "kit/foundation/blocking_call.h"
#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/install_key_file.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/secret_service_keeper.h"

namespace kit {

namespace {
constexpr const char* kSealedItemsFileName = "items.json";
// Sealed among the items under a name no caller uses.
constexpr const char* kGenerationItem = "~generation";
constexpr std::size_t kSealNonceLength = 12;
constexpr std::size_t kSealTagLength = 16;

struct SealContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using SealContext = std::unique_ptr<EVP_CIPHER_CTX, SealContextFree>;

const unsigned char* sealBytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* sealBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// nonce | cipher text | tag. `vouched` (an item's name) is authenticated
// with it, so a sealed item copied under another name does not open.
std::optional<std::string> sealItem(const std::string& key, const std::string& vouched,
                                    const std::string& secret) {
    SealContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    EVP_CIPHER_CTX* const c = context.get();
    const std::string nonce = randomBytes(kSealNonceLength);
    std::string sealed = nonce + std::string(secret.size() + kSealTagLength, '\0');
    unsigned char* out = sealBytes(sealed) + kSealNonceLength;
    int length = 0;
    int finalLength = 0;
    const int vouchedLength = static_cast<int>(vouched.size());
    const int secretLength = static_cast<int>(secret.size());
    const int tagLength = static_cast<int>(kSealTagLength);
    const bool done =
        EVP_EncryptInit_ex(c, EVP_aes_256_gcm(), nullptr, sealBytes(key), sealBytes(nonce)) == 1 &&
        EVP_EncryptUpdate(c, nullptr, &length, sealBytes(vouched), vouchedLength) == 1 &&
        EVP_EncryptUpdate(c, out, &length, sealBytes(secret), secretLength) == 1 &&
        EVP_EncryptFinal_ex(c, out + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, tagLength, out + secret.size()) == 1;
    if (!done) return std::nullopt;
    return base64Encode(sealed);
}

std::optional<std::string> openItem(const std::string& key, const std::string& vouched,
                                    const std::string& text) {
    auto sealed = base64Decode(text);
    if (!sealed || sealed->size() < kSealNonceLength + kSealTagLength) return std::nullopt;
    SealContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    EVP_CIPHER_CTX* const c = context.get();
    const std::size_t secretSize = sealed->size() - kSealNonceLength - kSealTagLength;
    std::string secret(secretSize, '\0');
    std::string tag = sealed->substr(kSealNonceLength + secretSize);
    const unsigned char* in = sealBytes(*sealed) + kSealNonceLength;
    int length = 0;
    int finalLength = 0;
    const int vouchedLength = static_cast<int>(vouched.size());
    const int secretLength = static_cast<int>(secretSize);
    const int tagLength = static_cast<int>(kSealTagLength);
    const bool opened =
        EVP_DecryptInit_ex(c, EVP_aes_256_gcm(), nullptr, sealBytes(key), sealBytes(*sealed)) == 1 &&
        EVP_DecryptUpdate(c, nullptr, &length, sealBytes(vouched), vouchedLength) == 1 &&
        EVP_DecryptUpdate(c, sealBytes(secret), &length, in, secretLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_TAG, tagLength, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c, sealBytes(secret) + length, &finalLength) == 1;
    if (!opened) {
        wipe(secret);
        return std::nullopt;
    }
    return secret;
}

Json readSealedItems(const std::filesystem::path& path) {
    const auto text = files::readFile(path);
    if (!text) return Json::object();
    Json parsed = parseJson(*text);
    return !parsed.is_discarded() && parsed.is_object() ? parsed : Json::object();
}

// What the write number's seal vouches for besides its own name: every other
// member, by name and sealed text, in the order of their names. A member
// removed, added, renamed or put back from another write changes it, and the
// store is refused whole. Nothing for a member that is no sealed text.
std::optional<std::string> vouchedMembers(const Json& items) {
    std::map<std::string, std::string> members;
    for (const auto& [name, value] : items.items()) {
        if (name == kGenerationItem) continue;
        if (!value.is_string()) return std::nullopt;
        members.emplace(name, value.get<std::string>());
    }
    std::string vouched = kGenerationItem;
    for (const auto& [name, sealed] : members) {
        vouched +=
            '\n' + std::to_string(name.size()) + ':' + name + std::to_string(sealed.size()) + ':' + sealed;
    }
    return vouched;
}

struct Generation {
    std::uint64_t number = 0;
    // Sealed over every member; false for a store the earlier version wrote,
    // whose number vouched for its own name alone.
    bool whole = false;
};

std::optional<Generation> openedGeneration(const std::string& key, const Json& items) {
    const auto found = items.find(kGenerationItem);
    // Items written before the store counted its writes.
    if (found == items.end()) return Generation{};
    if (!found->is_string()) return std::nullopt;
    Generation generation{0, true};
    std::optional<std::string> text;
    if (const auto vouched = vouchedMembers(items)) text = openItem(key, *vouched, found->get<std::string>());
    if (!text) {
        text = openItem(key, kGenerationItem, found->get<std::string>());
        generation.whole = false;
    }
    if (!text) return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), generation.number);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return generation;
}

void sayRefusal(const std::string& refusal, std::string& said) {
    if (refusal.empty() || refusal == said) return;
    std::fprintf(stderr, "%s\n", refusal.c_str());
    said = refusal;
}
}  // namespace

SecureStore& SecureStore::standard() {
    static SecureStore store;
    return store;
}

std::unique_ptr<InstallKeyKeeper> SecureStore::desktopKeeper() {
    auto file = InstallKeyFile::fromEnvironment();
    std::error_code error;
    const auto home = Sandbox::current().home();
    const auto install = std::filesystem::weakly_canonical(home, error);
    auto service = SecretServiceKeeper::connect((error ? home : install).string());
    if (!service) return file;
    // An install that kept its key in a file keeps its store; the key then
    // leaves the folder, where a backup of the home folder would carry it.
    if (auto key = file->key()) {
        if (service->adopt(*key, file->generation().value_or(0))) file->removeKey();
        wipe(*key);
    }
    return service;
}

InstallKeyKeeper& SecureStore::keeper() const {
    if (!keeper_) keeper_ = desktopKeeper();
    return *keeper_;
}

void SecureStore::setKeyFolder(std::filesystem::path folder) {
    setKeyKeeper(std::make_unique<InstallKeyFile>(std::move(folder), ""));
}

void SecureStore::setKeyKeeper(std::unique_ptr<InstallKeyKeeper> keeper) {
    SecureStore& store = standard();
    std::lock_guard lock(store.mutex_);
    store.keeper_ = std::move(keeper);
    store.refusal_.clear();
}

std::filesystem::path SecureStore::itemsPath() const {
    return Sandbox::current().library() / "Keychain" / kSealedItemsFileName;
}

std::filesystem::path SecureStore::keyPath() const {
    std::lock_guard lock(mutex_);
    return keeper().keyPath();
}

std::string SecureStore::refusal() const {
    std::lock_guard lock(mutex_);
    return refusal_;
}

bool SecureStore::exists(const CallSite& caller) const {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    return keeper().hasKey() || files::exists(itemsPath());
}

std::optional<Json> SecureStore::trustedItems(const std::string& key) const {
    const auto kept = keeper().generation();
    if (!kept) return std::nullopt;
    Json items = readSealedItems(itemsPath());
    const auto sealed = openedGeneration(key, items);
    if (!sealed || sealed->number != *kept) return std::nullopt;
    // A store the earlier version wrote is sealed whole at its first read,
    // under the next number: from then on no member of it can be taken apart
    // from the rest, and the earlier file is an older one. One that cannot be
    // written is still the one the earlier rule took.
    if (!sealed->whole && !items.empty()) commit(key, items);
    items.erase(kGenerationItem);
    return items;
}

// The items go to disk before the number is kept: a write cut between the two
// leaves a store that is refused, never an older one that is taken.
bool SecureStore::commit(const std::string& key, Json items) const {
    const auto kept = keeper().generation();
    if (!kept) return false;
    const std::uint64_t next = *kept + 1;
    items.erase(kGenerationItem);
    const auto vouched = vouchedMembers(items);
    if (!vouched) return false;
    const auto sealed = sealItem(key, *vouched, std::to_string(next));
    if (!sealed) return false;
    items[kGenerationItem] = *sealed;
    return files::writeFile(itemsPath(), items.dump(2), files::kOwnerOnly) && keeper().setGeneration(next);
}

bool SecureStore::refusedWhole(const CallSite& caller) const {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    if (!keeper().hasKey()) return false;
    // One that reads as nothing (emptied, removed, or put in its place as
    // other than a plain file) held what was kept once the keeper counts a
    // write, and it is gone: refused as a damaged one is. The store never
    // writes an empty file, nor removes one. No file and no write counted:
    // nothing was kept.
    if (files::readFile(itemsPath()).value_or("").empty()) {
        const auto written = keeper().generation();
        return files::exists(itemsPath()) || (written && *written > 0);
    }
    auto installKey = keeper().key();
    if (!installKey) return false;
    const bool refused = !trustedItems(*installKey);
    wipe(*installKey);
    return refused;
}

bool SecureStore::startAfresh(const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    auto installKey = keeper().key();
    if (!installKey) return false;
    const bool replaced = commit(*installKey, Json::object());
    wipe(*installKey);
    return replaced;
}

std::string SecureStore::heldShut(const CallSite& caller) const {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    if (files::readFile(itemsPath()).value_or("").empty()) return {};
    auto installKey = keeper().key();
    if (!installKey) return keeper().refusal();
    wipe(*installKey);
    return {};
}

std::optional<std::string> SecureStore::string(const std::string& name, const CallSite& caller) const {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    if (name == kGenerationItem) return std::nullopt;
    auto installKey = keeper().key();
    if (!installKey) return std::nullopt;
    std::optional<std::string> secret;
    if (const auto items = trustedItems(*installKey)) {
        const auto found = items->find(name);
        if (found != items->end() && found->is_string())
            secret = openItem(*installKey, name, found->get<std::string>());
    }
    wipe(*installKey);
    return secret;
}

bool SecureStore::setString(const std::string& name, const std::string& secret, const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    if (name == kGenerationItem) return false;
    auto installKey = keeper().createKey();
    bool stored = false;
    if (installKey) {
        // Items that are not the latest are not carried into the next write.
        Json items = trustedItems(*installKey).value_or(Json::object());
        if (const auto sealed = sealItem(*installKey, name, secret)) {
            items[name] = *sealed;
            stored = commit(*installKey, std::move(items));
        }
        wipe(*installKey);
    }
    refusal_ = stored ? std::string() : keeper().refusal();
    sayRefusal(refusal_, said_);
    return stored;
}

bool SecureStore::remove(const std::string& name, const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::SecretService, "the secure store", caller);
    std::lock_guard lock(mutex_);
    Json items = readSealedItems(itemsPath());
    if (!items.contains(name) || name == kGenerationItem) return true;
    auto installKey = keeper().key();
    std::optional<Json> trusted;
    if (installKey) trusted = trustedItems(*installKey);
    bool removed = false;
    if (trusted) {
        trusted->erase(name);
        removed = commit(*installKey, std::move(*trusted));
    } else {
        // Nothing here opens, so the write number is not the store's to move.
        items.erase(name);
        removed = files::writeFile(itemsPath(), items.dump(2), files::kOwnerOnly);
    }
    if (installKey) wipe(*installKey);
    return removed;
}

}  // namespace kit
