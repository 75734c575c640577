/*
 * Reads a page's raw bytes without building a tree. The tag scan walks the page with one index
 * that only moves forward, so its work grows with the page's length, and keeps the highest count
 * met. The charset reader works on a lowered copy of the page's head, so the name it returns is
 * already in the form the family check compares. Nothing is kept between calls.
 */
#include "markup_scan.h"

#include <algorithm>
#include <array>

#include "ascii_case.h"

namespace frontend {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

std::size_t mostAttributesInOneTag(std::string_view html) {
    std::size_t most = 0;
    std::size_t at = 0;
    const std::size_t size = html.size();
    while ((at = html.find('<', at)) != std::string_view::npos) {
        ++at;
        if (html.substr(at).starts_with("!--")) {
            // An unclosed comment takes the rest of the page, so the scan ends with the highest
            // count so far.
            const auto end = html.find("-->", at + 3);
            if (end == std::string_view::npos) break;
            at = end + 3;
            continue;
        }
        // A tag's name starts as the parser's does; anything else is text.
        if (at >= size || !(isAsciiLetter(html[at]) || html[at] == '_' || html[at] == ':' || html[at] == '.'))
            continue;
        while (at < size && !isSpace(html[at]) && html[at] != '>' && html[at] != '/') ++at;
        std::size_t attributes = 0;
        while (at < size && html[at] != '>') {
            if (isSpace(html[at]) || html[at] == '/') {
                ++at;
                continue;
            }
            // A tag holding b=1 and c counts 2: b takes its value below, while c finds no "=" and
            // goes round again. A "=" where a name should start counts as a nameless attribute and
            // is stepped over, so the loop still advances.
            ++attributes;
            while (at < size && !isSpace(html[at]) && html[at] != '=' && html[at] != '>') ++at;
            while (at < size && isSpace(html[at])) ++at;
            if (at >= size || html[at] != '=') continue;
            ++at;
            while (at < size && isSpace(html[at])) ++at;
            if (at < size && (html[at] == '"' || html[at] == '\'')) {
                const auto close = html.find(html[at], at + 1);
                at = close == std::string_view::npos ? size : close + 1;
            } else {
                while (at < size && !isSpace(html[at]) && html[at] != '>') ++at;
            }
        }
        most = std::max(most, attributes);
    }
    return most;
}

std::string declaredCharset(std::string_view html) {
    const std::string head = asciiLowered(html.substr(0, 1024));
    for (auto at = head.find("charset"); at != std::string::npos; at = head.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < head.size() && isSpace(head[i])) ++i;
        if (i >= head.size() || head[i] != '=') continue;
        ++i;
        while (i < head.size() && (isSpace(head[i]) || head[i] == '"' || head[i] == '\'')) ++i;
        const std::size_t start = i;
        while (i < head.size() && (isAsciiLetter(head[i]) || (head[i] >= '0' && head[i] <= '9') ||
                                   head[i] == '-' || head[i] == '_' || head[i] == ':' || head[i] == '.'))
            ++i;
        // An empty value does not end the search: the next "charset" in the head is tried.
        if (i > start) return head.substr(start, i - start);
    }
    return {};
}

bool isAsciiCompatible(const std::string& charset) {
    // The size must match the list: an unfilled slot would be an empty prefix, which every charset
    // starts with.
    static constexpr std::array<std::string_view, 16> kFamilies = {
        "utf-8", "utf8", "us-ascii", "ascii",   "iso-8859-", "iso8859-",  "latin", "windows-125",
        "cp125", "gbk",  "gb2312",   "gb18030", "big5",      "shift_jis", "euc-",  "koi8-"};
    return std::any_of(kFamilies.begin(), kFamilies.end(),
                       [&](std::string_view family) { return charset.starts_with(family); });
}

}  // namespace frontend
