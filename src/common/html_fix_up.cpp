/*
 * Rewrites server HTML by plain text replacement, without parsing it. Empty alt attributes go
 * first, because one standing between "<img " and src would keep the images-only pattern from
 * matching.
 */
#include "common/html_fix_up.h"

#include <cstdio>

namespace mw {
namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // `start` moves past each match, so inserted text is not searched again. `from` must not be
    // empty, or the search would never advance.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

std::string fixUpHTML(std::string_view html, std::string_view baseAddress, const HTMLFixUp& how) {
    std::string text(html);
    if (how.dropEmptyAlt) text = replaceAll(std::move(text), "alt=\"\" ", "");
    const std::string base(baseAddress);
    if (!how.imagesOnly) return replaceAll(std::move(text), "src=\"/", "src=\"" + base + "/");
    // A width of 320 gives style="width:320.000000" and a blank before src.
    const std::string style = how.width ? "style=\"width:" + sixDecimals(*how.width) + "\" " : std::string();
    return replaceAll(std::move(text), "<img src=\"/", "<img " + style + "src=\"" + base + "/");
}

}  // namespace mw
