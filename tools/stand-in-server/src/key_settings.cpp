/*
 * Builds the key pair from a settings file, with each key looked up in the environment first. The
 * file is parsed in either case, so it must be readable even when both variables are set.
 */
#include "key_settings.h"

#include <cstdlib>
#include <stdexcept>

#include "json_file.h"
#include "wire_cipher.h"

namespace standin {

namespace {

std::string setting(const nlohmann::json& settings, const char* key, const char* environmentName) {
    // A variable that is set but empty still wins over the file, and load then refuses the empty
    // key. A file value that is not a string counts as missing.
    if (const char* value = std::getenv(environmentName); value != nullptr) return value;
    const auto found = settings.find(key);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

KeySettings KeySettings::load(const std::filesystem::path& settingsFile) {
    const nlohmann::json settings = readJsonFile(settingsFile);
    KeySettings keys{setting(settings, "signingKey", "MW_SIGNING_KEY"),
                     setting(settings, "cipherKey", "MW_CIPHER_KEY")};
    if (keys.signingKey.empty()) {
        throw std::runtime_error("no \"signingKey\" in " + settingsFile.string() + " (or MW_SIGNING_KEY)");
    }
    if (keys.cipherKey.size() < WireCipher::kKeyLength) {
        throw std::runtime_error("\"cipherKey\" in " + settingsFile.string() +
                                 " (or MW_CIPHER_KEY) is missing or shorter than 8 bytes");
    }
    return keys;
}

std::filesystem::path KeySettings::defaultFile() {
    return STAND_IN_SETTINGS_FILE;
}

}  // namespace standin
