/*
 * Looks request paths up among the files built into the program by exact, case-sensitive match,
 * and names a content type from how the path ends.
 */
#include "web_assets.h"

namespace frontend {

std::optional<WebAssets::File> WebAssets::find(std::string_view path) {
    // Only the bare root is rewritten; a folder path such as "/img/" gets no index page.
    if (path == "/") path = "/index.html";
    for (const auto& file : files()) {
        if (file.path == path) return file;
    }
    return std::nullopt;
}

std::string_view WebAssets::contentType(std::string_view path) {
    if (path.ends_with(".html")) return "text/html; charset=utf-8";
    if (path.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (path.ends_with(".css")) return "text/css; charset=utf-8";
    if (path.ends_with(".svg")) return "image/svg+xml";
    if (path.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

}  // namespace frontend
