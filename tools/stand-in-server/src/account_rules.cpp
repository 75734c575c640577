/*
 * Checks phone numbers and enciphered passwords against the platform's input rules.
 */
#include "account_rules.h"

#include <regex>

#include "utf8.h"

namespace standin {

bool isMainlandMobile(const std::string& text) {
    static const std::regex pattern("1[3-9][0-9]{9}");
    return std::regex_match(text, pattern);
}

std::optional<std::string> acceptablePassword(const WireCipher& cipher, const std::string& cipherText) {
    std::optional<std::string> password = cipher.decrypt(cipherText);
    if (!password || !isValidUtf8(*password)) return std::nullopt;
    // The UTF-8 check above comes first because this converts the text to count it. An emoji
    // outside the basic plane counts as two, so three of them reach the minimum of 6.
    const std::size_t length = toUtf16(*password).size();
    if (length < 6 || length > 16 || password->find(' ') != std::string::npos) return std::nullopt;
    return password;
}

}  // namespace standin
