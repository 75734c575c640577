#include "common/filter_html.h"

namespace mw {

namespace {

void removeAll(std::string& text, const std::string& piece) {
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
        text.erase(at, piece.size());
    }
}

}  // namespace

std::string filterHTML(std::string_view html) {
    std::string text(html);
    // The tags are read from the text as it came and removed from the copy,
    // so a tag met again later is already gone.
    std::size_t at = 0;
    while (true) {
        const auto open = html.find('<', at);
        if (open == std::string_view::npos) break;
        const auto close = html.find('>', open);
        if (close == std::string_view::npos) break;
        removeAll(text, std::string(html.substr(open, close - open + 1)));
        at = close;
    }
    removeAll(text, "&nbsp;");
    return text;
}

}  // namespace mw
