#pragma once

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

inline std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A member as the client reads it: text as it is, anything else as JSON.
inline std::string text(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// As text(), but null reads as nothing.
inline std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

// An entry's id as the client sends it back ("%@" of a number or a text).
inline std::string idText(const nlohmann::json& entry) {
    const auto id = entry.find("id");
    if (id == entry.end()) return {};
    return id->is_string() ? id->get<std::string>() : id->dump();
}

// A member as the client sends ids: text as itself, a whole number in decimal.
inline std::string decimalOrText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return {};
}

// An id as sent, text or whole number, as its text; "" for anything else.
inline std::string idValueText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return id.dump();
    return {};
}

}  // namespace standin
