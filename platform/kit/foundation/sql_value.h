#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace kit {

// One value bound to a "?" of a statement, or read from a result column:
// nothing (SQL NULL), an integer, a floating number or a text. Texts are only
// ever bound, never pasted into the statement, so quotes and semicolons in
// them are plain characters.
class SqlValue {
  public:
    enum class Type { Null, Integer, Real, Text };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : value_(std::int64_t{value}) {}
    SqlValue(std::int64_t value) : value_(value) {}
    SqlValue(double value) : value_(value) {}
    SqlValue(std::string value) : value_(std::move(value)) {}
    SqlValue(const char* value) : value_(std::string(value)) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // The stored value itself; the matching type() must hold.
    std::int64_t integer() const { return std::get<std::int64_t>(value_); }
    double real() const { return std::get<double>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }

    bool operator==(const SqlValue&) const = default;

  private:
    std::variant<std::monostate, std::int64_t, double, std::string> value_;
};

}  // namespace kit
