#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend {

// What the front end reads of a server page's bytes before the HTML parser
// does, to keep the parser's work bounded and its reading of the bytes the
// one the scan saw. Both read the bytes as an ASCII-compatible encoding does,
// which every charset the front end lets through is (isAsciiCompatible).

// The most attributes any one start tag of `html` carries, counted as the
// parser reads tags: from "<" and a name's first character to the ">" outside
// a quoted value; comments are skipped. Counting more than the parser would
// (a tag inside a script's text) only makes a page look heavier. libxml2
// compares each attribute of a tag with every one before it, so a tag of a
// hundred thousand attributes takes it minutes.
std::size_t mostAttributesInOneTag(std::string_view html);

// The charset a page's first 1024 bytes declare (a meta element's charset or
// content's "charset="), lowered; "" when they declare none.
std::string declaredCharset(std::string_view html);

// Whether `charset` (lowered) reads every ASCII byte as that character and
// uses no ASCII byte inside another character: UTF-8, the ISO-8859 and
// Windows sets, and the Chinese, Japanese and Korean multibyte sets. UTF-16,
// UTF-32 and UTF-7 are not: the scan could not see their tags.
bool isAsciiCompatible(const std::string& charset);

}  // namespace frontend
