#pragma once

#include <string>
#include <string_view>

namespace standin {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). The client only ever sends UTF-8.
bool isValidUtf8(std::string_view bytes);

// The UTF-16 code units of well-formed UTF-8 text; characters outside the
// basic plane become surrogate pairs. The client orders keys by these units.
std::u16string toUtf16(std::string_view utf8);

}  // namespace standin
