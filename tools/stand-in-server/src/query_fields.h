#pragma once

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace standin {

// The page a request asks for, counting from 1; anything that is not a whole
// number of 1 or more reads as the first page.
inline std::size_t pageNumber(const std::string& value) {
    std::size_t page = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), page);
    if (error != std::errc() || end != value.data() + value.size() || page == 0) return 1;
    return page;
}

// A page number as the lists read it: a whole number of 1 or more, else 1.
// Unlike pageNumber, more than nine digits read as the first page too.
inline std::size_t pageOf(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 1;
    const std::size_t page = std::stoul(text);
    return page == 0 ? 1 : page;
}

// A whole number, or nothing.
inline std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Yuan as typed: one to twelve digits, then at most two decimals after a point.
inline std::optional<double> amountOf(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 12 || decimals.size() > 2) return std::nullopt;
    if (point != std::string::npos && decimals.empty()) return std::nullopt;
    for (const char c : whole + decimals) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::stod(text);
}

inline bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace standin
