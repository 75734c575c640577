#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit::text {

// Text the client measures, cuts, masks or compares counts UTF-16 code units,
// as the phone platform does: "中" is 1, "😀" is 2, "é" is 1 (or 2 when
// decomposed). All text is UTF-8; malformed bytes read as U+FFFD. A cut that
// lands inside a surrogate pair leaves that half as U+FFFD. None of these
// functions throws: positions and lengths past the end are clamped.

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view utf32);

// Length in UTF-16 code units.
std::size_t length16(std::string_view utf8);

// Up to `length` code units from `from`; what there is when the text is shorter.
std::string substring16(std::string_view utf8, std::size_t from, std::size_t length);
// From code unit `from` to the end.
std::string substringFrom16(std::string_view utf8, std::size_t from);
// The first `to` code units.
std::string substringTo16(std::string_view utf8, std::size_t to);
// The byte at which code unit `index` starts (the text's size for its end);
// nullopt past the end or inside a character written as two units.
std::optional<std::size_t> byteOffset16(std::string_view utf8, std::size_t index);
// The longest start of the text of at most `maxBytes` bytes that does not end
// inside a character: what a byte limit keeps (a store, a dump, a log line).
// Valid UTF-8 stays valid; bytes that are no character are kept as they are.
std::string_view utf8Prefix(std::string_view utf8, std::size_t maxBytes);
// The text with `length` code units from `from` replaced by `with`; a range
// past the end is clamped, so the replacement is appended there.
std::string replace16(std::string_view utf8, std::size_t from, std::size_t length, std::string_view with);
// The code unit at `index`, or 0 past the end.
char16_t characterAt16(std::string_view utf8, std::size_t index);

// UTF-16 code-unit order (the platform's literal compare): <0, 0 or >0.
int compare16(std::string_view a, std::string_view b);

// White space and line breaks as the platform defines them: the Unicode
// separators (Zs, Zl, Zp), U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t character);
// The text without white space and line breaks at either end.
std::string trim(std::string_view utf8);

}  // namespace kit::text
