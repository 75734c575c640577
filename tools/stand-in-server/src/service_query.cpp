/*
 * Splits a raw query into decoded pairs and stops at the first broken rule. Splitting comes before
 * decoding, so an escaped "&" or "=" stays part of its key or value. A refused query keeps its
 * fault but no values, so callers have to look at the fault to tell it from an empty query.
 */
#include "service_query.h"

#include <algorithm>

#include "hex_digit.h"
#include "utf8.h"

namespace standin {

namespace {

// Decodes "%XX"; "+" stays a plus, as the client escapes a typed plus itself.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4" i is 0 and the size 2, so 2 >= 2 refuses
        // it.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

ServiceQuery ServiceQuery::parse(std::string_view raw) {
    ServiceQuery query;
    const auto refuse = [&query](Fault fault) {
        query.fault_ = fault;
        query.values_.clear();
        return query;
    };
    if (raw.size() > kMaxBytes) return refuse(Fault::TooLong);
    if (raw.empty()) return query;
    std::size_t start = 0;
    // With `<=` the empty piece after a closing "&" is still seen and refused: "a=1&" has size 4,
    // and start becomes 4.
    while (start <= raw.size()) {
        const std::size_t end = std::min(raw.find('&', start), raw.size());
        const std::string_view pair = raw.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) return refuse(Fault::MalformedPair);
        std::optional<std::string> key = decode(pair.substr(0, equals));
        std::optional<std::string> value = decode(pair.substr(equals + 1));
        if (!key || !value) return refuse(Fault::BadEscape);
        if (!isValidUtf8(*key) || !isValidUtf8(*value)) return refuse(Fault::NotUtf8);
        // emplace keeps the first value and reports the clash. Keys are compared decoded, so "a"
        // and "%61" are the same key.
        if (!query.values_.emplace(std::move(*key), std::move(*value)).second) {
            return refuse(Fault::DuplicateKey);
        }
        start = end + 1;
    }
    return query;
}

ServiceQuery ServiceQuery::of(std::map<std::string, std::string> values) {
    ServiceQuery query;
    query.values_ = std::move(values);
    return query;
}

std::string ServiceQuery::value(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

}  // namespace standin
