#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw {

// How a server-made HTML fragment is prepared before a web view shows it
// without a base address: site-relative pictures would not load otherwise.
struct HTMLFixUp {
    // Drop every empty alt attribute followed by one blank ("alt=\"\" "); the
    // removal runs before the sources are rewritten.
    bool dropEmptyAlt = true;
    // Rewrite only sources written right after "<img " (`true`), or every
    // "src=\"/" wherever it stands (`false`).
    bool imagesOnly = true;
    // When set (images only), the rewritten tag gains style="width:<w>" with
    // the width printed to six decimals and no unit.
    std::optional<double> width;
};

// The fragment with root-relative picture sources ("/…" in double quotes)
// joined to `baseAddress` (scheme and host, no trailing "/"). Absolute
// sources, relative ones without the leading "/", single-quoted ones and tags
// with other spacing or attributes before src stay as they are.
std::string fixUpHTML(std::string_view html, std::string_view baseAddress, const HTMLFixUp& how = {});

}  // namespace mw
