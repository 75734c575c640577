#include "kit/foundation/secure_store.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/foundation/sandbox.h"

namespace kit {

namespace {
constexpr const char* kInstallKeyFileName = "install.key";
constexpr const char* kSealedItemsFileName = "items.json";
constexpr std::size_t kInstallKeyLength = 32;
constexpr std::size_t kSealNonceLength = 12;
constexpr std::size_t kSealTagLength = 16;

std::filesystem::path defaultKeychainFolder() {
    if (const char* env = std::getenv("MW_KEYCHAIN"); env != nullptr && *env != '\0') return env;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".marrowell-keychain";
    }
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / "marrowell-keychain";
}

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

// nonce | cipher text | tag. The item's name is authenticated with it, so a
// sealed item copied under another name does not open.
std::optional<std::string> sealItem(const std::string& key, const std::string& name,
                                    const std::string& secret) {
    SealContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    EVP_CIPHER_CTX* const c = context.get();
    const std::string nonce = randomBytes(kSealNonceLength);
    std::string sealed = nonce + std::string(secret.size() + kSealTagLength, '\0');
    unsigned char* out = sealBytes(sealed) + kSealNonceLength;
    int length = 0;
    int finalLength = 0;
    const int nameLength = static_cast<int>(name.size());
    const int secretLength = static_cast<int>(secret.size());
    const int tagLength = static_cast<int>(kSealTagLength);
    const bool done =
        EVP_EncryptInit_ex(c, EVP_aes_256_gcm(), nullptr, sealBytes(key), sealBytes(nonce)) == 1 &&
        EVP_EncryptUpdate(c, nullptr, &length, sealBytes(name), nameLength) == 1 &&
        EVP_EncryptUpdate(c, out, &length, sealBytes(secret), secretLength) == 1 &&
        EVP_EncryptFinal_ex(c, out + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, tagLength, out + secret.size()) == 1;
    if (!done) return std::nullopt;
    return base64Encode(sealed);
}

std::optional<std::string> openItem(const std::string& key, const std::string& name,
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
    const int nameLength = static_cast<int>(name.size());
    const int secretLength = static_cast<int>(secretSize);
    const int tagLength = static_cast<int>(kSealTagLength);
    const bool opened =
        EVP_DecryptInit_ex(c, EVP_aes_256_gcm(), nullptr, sealBytes(key), sealBytes(*sealed)) == 1 &&
        EVP_DecryptUpdate(c, nullptr, &length, sealBytes(name), nameLength) == 1 &&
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

// A new key is written aside and linked into place, which fails if another
// process made one first: then that one is used, and neither install loses
// what the other sealed.
bool createInstallKey(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (!files::createDirectories(folder)) return false;
    std::error_code error;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error) return false;
    std::string aside = (folder / "install.key.XXXXXX").string();
    const int descriptor = ::mkstemp(aside.data());  // made 0600
    if (descriptor < 0) return false;
    std::string key = randomBytes(kInstallKeyLength);
    const bool written = ::write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(descriptor) == 0;
    wipe(key);
    ::close(descriptor);
    const bool linked = written && ::link(aside.c_str(), path.c_str()) == 0;
    ::unlink(aside.c_str());
    return linked || files::exists(path);
}
}  // namespace

SecureStore& SecureStore::standard() {
    static SecureStore store;
    return store;
}

SecureStore::SecureStore() : keyFolder_(defaultKeychainFolder()) {}

void SecureStore::setKeyFolder(std::filesystem::path folder) {
    SecureStore& store = standard();
    std::lock_guard lock(store.mutex_);
    store.keyFolder_ = std::move(folder);
}

std::filesystem::path SecureStore::itemsPath() const {
    return Sandbox::current().library() / "Keychain" / kSealedItemsFileName;
}

std::filesystem::path SecureStore::keyPath() const {
    std::lock_guard lock(mutex_);
    return keyFolder_ / kInstallKeyFileName;
}

std::optional<std::string> SecureStore::key(bool create) const {
    const auto path = keyFolder_ / kInstallKeyFileName;
    if (create && !files::exists(path) && !createInstallKey(keyFolder_, path)) return std::nullopt;
    auto key = files::readFile(path);
    if (key && key->size() == kInstallKeyLength) return key;
    if (key) wipe(*key);
    return std::nullopt;
}

std::optional<std::string> SecureStore::string(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const Json items = readSealedItems(itemsPath());
    const auto found = items.find(name);
    if (found == items.end() || !found->is_string()) return std::nullopt;
    auto installKey = key(false);
    if (!installKey) return std::nullopt;
    auto secret = openItem(*installKey, name, found->get<std::string>());
    wipe(*installKey);
    return secret;
}

bool SecureStore::setString(const std::string& name, const std::string& secret) {
    std::lock_guard lock(mutex_);
    auto installKey = key(true);
    if (!installKey) return false;
    const auto sealed = sealItem(*installKey, name, secret);
    wipe(*installKey);
    if (!sealed) return false;
    Json items = readSealedItems(itemsPath());
    items[name] = *sealed;
    return files::writeFile(itemsPath(), items.dump(2), files::kOwnerOnly);
}

bool SecureStore::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    Json items = readSealedItems(itemsPath());
    if (!items.contains(name)) return true;
    items.erase(name);
    return files::writeFile(itemsPath(), items.dump(2), files::kOwnerOnly);
}

}  // namespace kit
