#pragma once

#include <optional>
#include <string>

#include "wire_cipher.h"

namespace standin {

// Whether `text` is a mainland mobile number: 11 digits, "1" then 3 to 9.
bool isMainlandMobile(const std::string& text);

// The password a sign-up or reset sends through the wire cipher, in the
// clear, when it is one the platform takes: 6 to 16 characters (UTF-16 code
// units, as the client counts them) without a space. nullopt otherwise,
// also for a cipher text that does not decipher.
std::optional<std::string> acceptablePassword(const WireCipher& cipher, const std::string& cipherText);

// The refusal for a password acceptablePassword turns down.
inline constexpr const char* kPasswordRule = "密码须为6-16位字符，且不能包含空格";

}  // namespace standin
