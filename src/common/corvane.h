#pragma once

#include <string>
#include <string_view>

// Digest and simple checks on text, used by the request signature, the list
// caches and the registration screens.
namespace mw::Corvane {

// The MD5 digest of the text's UTF-8 bytes (up to a first zero byte) as 32
// lower-case hexadecimal digits.
std::string md5(std::string_view text);
// The text has no characters.
bool isEmpty(std::string_view text);
// The text is empty or only white space and line breaks.
bool isBlank(std::string_view text);
bool isEmail(std::string_view text);
// An 11-digit mobile number of the three carriers' ranges.
bool isPhone(std::string_view text);

}  // namespace mw::Corvane
