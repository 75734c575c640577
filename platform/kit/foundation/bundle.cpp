/*
 * Finds the resources folder and reads JSON files from it on demand. The localized strings and the
 * settings are parsed at their first use and kept until setResourcePath names a folder, while
 * propertyList, and with it version and preferredLocalization, reads its file anew at each call. A
 * setting is looked up in the overrides, then the environment, then settings.json.
 */
#include "kit/foundation/bundle.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/foundation/blocking_call.h"

namespace kit {

namespace {
std::optional<Json> readJsonFile(const std::filesystem::path& path) {
    // The call site is taken here and not from the caller, so the exception listed for this file
    // covers the read on the main loop.
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a resource read", CallSite::current());
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json json = parseJson(buffer.str());
    if (json.is_discarded()) return std::nullopt;
    return json;
}
}  // namespace

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    // An empty MW_RESOURCES counts as unset, unlike in setting(), where a variable set to nothing
    // still wins over the file.
    if (const char* env = std::getenv("MW_RESOURCES"); env != nullptr && *env != '\0') {
        root_ = env;
    } else {
#ifdef MW_RESOURCES_DIR
        root_ = MW_RESOURCES_DIR;
#else
        root_ = "resources";
#endif
    }
}

void Bundle::setResourcePath(std::filesystem::path root) {
    root_ = std::move(root);
    // Both were read from the old folder, so they are dropped and read again at their next use;
    // the overrides stay.
    settings_.reset();
    strings_.reset();
}

std::filesystem::path Bundle::pathForResource(const std::string& name, const std::string& extension) const {
    return root_ / (extension.empty() ? name : name + "." + extension);
}

std::optional<Json> Bundle::propertyList(const std::string& name) const {
    return readJsonFile(pathForResource(name, "json"));
}

std::string Bundle::localizedString(const std::string& key) const {
    // An absent or broken file is kept as an empty object, so lookups fall back to the key without
    // asking the disk again.
    if (!strings_) strings_ = readJsonFile(root_ / "localizable.json").value_or(Json::object());
    const Value found = Value(*strings_)[key];
    return found.isString() ? found.json()->get<std::string>() : key;
}

std::string Bundle::version() const {
    const auto info = propertyList("info");
    if (!info) return "";
    const Value version = Value(*info)["CFBundleShortVersionString"];
    return version.exists() ? describe(version) : "";
}

std::string Bundle::preferredLocalization() const {
    const auto info = propertyList("info");
    if (!info) return "en";
    const Value region = Value(*info)["CFBundleDevelopmentRegion"];
    if (!region.isString() || region.json()->get<std::string>().empty()) return "en";
    return region.json()->get<std::string>();
}

const Json& Bundle::settings() const {
    if (!settings_) settings_ = readJsonFile(root_ / "settings.json").value_or(Json::object());
    return *settings_;
}

std::string Bundle::environmentName(const std::string& key) {
    std::string name = "MW_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        // Each capital gets its own underscore except at the start: baseURL becomes MW_BASE_U_R_L.
        if (std::isupper(c) && i > 0) name += '_';
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

std::string Bundle::setting(const std::string& key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    if (const char* env = std::getenv(environmentName(key).c_str()); env != nullptr) return env;
    const Value value = Value(settings())[key];
    return value.isString() ? value.json()->get<std::string>() : (value.exists() ? describe(value) : "");
}

void Bundle::overrideSetting(const std::string& key, const std::string& value) {
    overrides_[key] = value;
}

void Bundle::clearOverrides() {
    overrides_.clear();
}

}  // namespace kit
