#pragma once

#include <filesystem>
#include <string>

namespace standin {

// The two keys the server shares with the client, read from the client's own
// settings file, with the same environment overrides the client honours
// (MW_SIGNING_KEY, MW_CIPHER_KEY), so both always agree.
struct KeySettings {
    std::string signingKey;
    std::string cipherKey;

    // Throws std::runtime_error when the file cannot be read, the signing key
    // is empty or the cipher key is shorter than 8 bytes.
    static KeySettings load(const std::filesystem::path& settingsFile);
    // The client's settings file in the source tree.
    static std::filesystem::path defaultFile();
};

}  // namespace standin
