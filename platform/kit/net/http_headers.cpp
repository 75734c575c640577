/*
 * Keeps the header fields in a flat list and finds them by a linear scan that ignores case, so one
 * name may stand in it several times and a lookup answers with the first.
 */
#include "kit/net/http_headers.h"

#include <algorithm>
#include <cctype>

namespace kit {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void HttpHeaders::set(std::string name, std::string value) {
    // Drops every field of that name, repeats included; the new one then goes to the end of the
    // list, not to the old place.
    remove(name);
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
    std::erase_if(fields_, [name](const Field& field) { return equalsIgnoringCase(field.first, name); });
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
    for (const auto& field : fields_) {
        if (equalsIgnoringCase(field.first, name)) return field.second;
    }
    return std::nullopt;
}

}  // namespace kit
