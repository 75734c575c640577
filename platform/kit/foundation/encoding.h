#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Percent-escaping of UTF-8 bytes: everything outside the RFC 3986 unreserved
// set (A-Z a-z 0-9 - . _ ~) becomes %XX with upper-case digits.
std::string percentEscape(std::string_view text);
// The reverse; a "%" not followed by two hexadecimal digits stays as it is,
// and "+" is not a space.
std::string percentUnescape(std::string_view text);

// Two hexadecimal digits per byte.
std::string hexUpper(std::string_view bytes);
std::string hexLower(std::string_view bytes);
// Bytes from hexadecimal digits of either case; nullopt for an odd length or
// any other character.
std::optional<std::string> fromHex(std::string_view hex);

// Standard Base64 (RFC 4648) with padding and no line breaks.
std::string base64Encode(std::string_view bytes);
// Decodes standard Base64; padding may be left out. nullopt for any character
// outside the alphabet (white space included) or a malformed length.
std::optional<std::string> base64Decode(std::string_view text);

// UTF-8 text as GB18030 bytes (two bytes for a common Chinese character, four
// for characters outside the two-byte range). Malformed UTF-8 gives the empty
// byte string.
std::string toGB18030(std::string_view utf8);
// GB18030 bytes as UTF-8 text; nullopt for bytes that are not GB18030.
std::optional<std::string> fromGB18030(std::string_view bytes);

}  // namespace kit
