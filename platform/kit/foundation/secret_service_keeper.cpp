#include "kit/foundation/secret_service_keeper.h"

#include <libsecret/secret.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"

namespace kit {

namespace {
constexpr const char* kSchemaName = "com.marrowell.SecureStore";
constexpr const char* kItemAttribute = "item";
constexpr const char* kInstallAttribute = "install";
constexpr const char* kServiceKeyItem = "install-key";
constexpr const char* kServiceGenerationItem = "generation";
constexpr std::size_t kServiceKeyLength = 32;
constexpr const char* kLockedRefusal =
    "the secure store keeps nothing: the keyring that holds its key is locked; unlock it and start the "
    "client "
    "again";

const SecretSchema& secureStoreSchema() {
    static const SecretSchema made = [] {
        SecretSchema value{};
        value.name = kSchemaName;
        value.flags = SECRET_SCHEMA_NONE;
        value.attributes[0].name = kItemAttribute;
        value.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        value.attributes[1].name = kInstallAttribute;
        value.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return value;
    }();
    return made;
}

// Only a bus that is there is asked: without one, a client on a server or in
// a container would wait on an autolaunch that never comes.
bool sessionBusNamed() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

// The session bus connection is one for the process, and by default its loss
// ends the process. It is held here with that turned off, so the one the
// Secret Service calls use is this one: a client whose desktop bus goes away
// goes on, keeping no secrets for the rest of its run (the library keeps the
// closed connection as the process's one).
bool holdSessionBus() {
    static GDBusConnection* held = nullptr;
    if (held != nullptr && g_dbus_connection_is_closed(held) == FALSE) return true;
    if (held != nullptr) {
        // What was made on the lost bus goes with it.
        secret_service_disconnect();
        g_object_unref(held);
    }
    GError* error = nullptr;
    held = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (held == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    g_dbus_connection_set_exit_on_close(held, FALSE);
    return true;
}

// A keyring the person has not unlocked answers a lookup as if the item were
// not there. Taken at its word, the client would make a second key beside the
// locked one or read the store as empty; the items are looked for again
// without unlocking them to tell the two apart.
bool lockedItemThere(const char* item, const std::string& install) {
    GHashTable* attributes = secret_attributes_build(&secureStoreSchema(), kItemAttribute, item,
                                                     kInstallAttribute, install.c_str(), nullptr);
    if (attributes == nullptr) return false;
    GError* error = nullptr;
    GList* items = secret_service_search_sync(nullptr, &secureStoreSchema(), attributes, SECRET_SEARCH_ALL,
                                              nullptr, &error);
    g_hash_table_unref(attributes);
    if (error != nullptr) g_error_free(error);
    bool locked = false;
    for (GList* found = items; found != nullptr; found = found->next)
        locked = locked || secret_item_get_locked(SECRET_ITEM(found->data)) != FALSE;
    g_list_free_full(items, g_object_unref);
    return locked;
}

std::string serviceRefusal(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "no answer";
    if (error != nullptr) g_error_free(error);
    return "the secure store keeps nothing: the Secret Service answers: " + message;
}
}  // namespace

std::unique_ptr<SecretServiceKeeper> SecretServiceKeeper::connect(std::string install) {
    if (!sessionBusNamed() || !holdSessionBus()) return nullptr;
    GError* error = nullptr;
    // Opening a session is a call the service itself must answer; a bus with
    // no keyring on it fails here.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (service == nullptr) {
        if (error != nullptr) g_error_free(error);
        return nullptr;
    }
    g_object_unref(service);
    return std::unique_ptr<SecretServiceKeeper>(new SecretServiceKeeper(std::move(install)));
}

std::string SecretServiceKeeper::refusal() const {
    return refusal_;
}

std::optional<std::string> SecretServiceKeeper::lookup(const char* item) const {
    locked_ = false;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(&secureStoreSchema(), nullptr, &error, kItemAttribute, item,
                                               kInstallAttribute, install_.c_str(), nullptr);
    if (error != nullptr) {
        refusal_ = serviceRefusal(error);
        if (found != nullptr) secret_password_free(found);
        return std::nullopt;
    }
    if (found == nullptr) {
        locked_ = lockedItemThere(item, install_);
        if (locked_) refusal_ = kLockedRefusal;
        return std::nullopt;
    }
    std::string text(found);
    secret_password_free(found);
    return text;
}

bool SecretServiceKeeper::store(const char* item, const char* label, const std::string& text) const {
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(&secureStoreSchema(), SECRET_COLLECTION_DEFAULT, label,
                                                       text.c_str(), nullptr, &error, kItemAttribute, item,
                                                       kInstallAttribute, install_.c_str(), nullptr);
    if (stored == FALSE || error != nullptr) {
        refusal_ = serviceRefusal(error);
        return false;
    }
    return true;
}

std::optional<std::string> SecretServiceKeeper::key() const {
    refusal_.clear();
    auto text = lookup(kServiceKeyItem);
    if (!text) return std::nullopt;
    auto key = base64Decode(*text);
    wipe(*text);
    if (key && key->size() == kServiceKeyLength) return key;
    if (key) wipe(*key);
    refusal_ = "the secure store keeps nothing: the install key in the Secret Service is damaged";
    return std::nullopt;
}

bool SecretServiceKeeper::hasKey() const {
    refusal_.clear();
    auto text = lookup(kServiceKeyItem);
    if (text) wipe(*text);
    return text.has_value() || locked_;
}

std::optional<std::string> SecretServiceKeeper::createKey() {
    if (auto existing = key()) return existing;
    if (!refusal_.empty()) return std::nullopt;
    std::string made = randomBytes(kServiceKeyLength);
    std::string text = base64Encode(made);
    wipe(made);
    const bool stored = store(kServiceKeyItem, "Marrowell secure store key", text);
    wipe(text);
    // Read back: of two processes storing at once, the one that stayed wins.
    return stored ? key() : std::nullopt;
}

std::optional<std::uint64_t> SecretServiceKeeper::generation() const {
    refusal_.clear();
    const auto text = lookup(kServiceGenerationItem);
    if (!text) return refusal_.empty() ? std::optional<std::uint64_t>(0) : std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error == std::errc() && end == text->data() + text->size()) return number;
    refusal_ = "the secure store keeps nothing: its write number in the Secret Service is damaged";
    return std::nullopt;
}

bool SecretServiceKeeper::adopt(const std::string& key, std::uint64_t generation) {
    if (hasKey() || key.size() != kServiceKeyLength) return false;
    std::string text = base64Encode(key);
    const bool stored =
        setGeneration(generation) && store(kServiceKeyItem, "Marrowell secure store key", text);
    wipe(text);
    return stored;
}

bool SecretServiceKeeper::setGeneration(std::uint64_t generation) {
    return store(kServiceGenerationItem, "Marrowell secure store write number", std::to_string(generation));
}

}  // namespace kit
