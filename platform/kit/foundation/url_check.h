#pragma once

#include <string_view>

namespace kit {

// Whether `text` forms an address the way the platform's address type reads
// one: nothing but the ASCII characters an address may carry (letters,
// digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; =) and "%" followed by
// two hexadecimal digits. A blank, a non-ASCII character, a quote, a brace or
// a bare "%" forms none, and neither does the empty text; such a text gives a
// request without an address, so a web view given it stays blank.
bool isAddressText(std::string_view text);

}  // namespace kit
