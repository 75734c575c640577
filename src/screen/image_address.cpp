/*
 * Turns a picture path from a reply into a full address; a base `B//` and a path `/a.png` give
 * `B/a.png`.
 */
#include "screen/image_address.h"

#include "net/server_settings.h"

namespace mw {

std::string imageAddress(const std::string& path) {
    if (path.empty()) return {};
    if (path.starts_with("http")) return path;
    std::string address = serverBaseAddress();
    while (address.ends_with('/')) address.pop_back();
    const auto start = path.find_first_not_of('/');
    address += '/';
    // A path of slashes alone has no start and gives the base with one slash.
    if (start != std::string::npos) address.append(path, start);
    return address;
}

std::string imageAddress(const kit::Value& path) {
    if (!path.isString()) return {};
    return imageAddress(path.json()->get<std::string>());
}

}  // namespace mw
