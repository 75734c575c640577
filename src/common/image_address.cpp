/*
 * Makes a server-sent image path loadable: "http…" passes through, other text gets the server's
 * base in front, and empty or non-string values give an empty address.
 */
#include "common/image_address.h"

#include "net/server_settings.h"

namespace mw {

std::string imageAddress(const std::string& path) {
    if (path.empty()) return {};
    if (path.starts_with("http")) return path;
    return serverBaseAddress() + path;
}

std::string imageAddress(const kit::Value& path) {
    if (!path.isString()) return {};
    return imageAddress(path.json()->get<std::string>());
}

}  // namespace mw
