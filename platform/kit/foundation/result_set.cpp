/*
 * Walks rows held in memory and converts the current row's values to the type asked for. Every
 * typed reader goes through valueForColumn, which turns an unknown name, a position outside the
 * rows or a short row into NULL, so the readers need only handle the value's type. The integer
 * reader also serves the int and bool ones.
 */
#include "kit/foundation/result_set.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "kit/foundation/json.h"

namespace kit {

namespace {
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// SQL names compare without regard to ASCII case (and only ASCII case).
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// As SQLite turns a floating number into an integer: towards zero, held at
// the ends of the 64-bit range.
std::int64_t truncated(double value) {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The largest 64-bit integer rounds up to 2^63 as a double, so the test must include equality:
    // 2^63 itself does not fit the cast. Thus 1e19 gives the maximum, while -2.7 falls through and
    // gives -2.
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(value);
}
}  // namespace

bool ResultSet::next() {
    // The position stops at one past the row count. With two rows the calls answer true, true,
    // false, and stay false until rewind().
    if (position_ > rows_.size()) return false;
    ++position_;
    return position_ <= rows_.size();
}

int ResultSet::columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // When two columns share a name, the first one wins.
        if (sameName(columns_[i], name)) return static_cast<int>(i);
    }
    return -1;
}

SqlValue ResultSet::valueForColumn(std::string_view name) const {
    const int index = columnIndex(name);
    // The position is unsigned, so zero has to be ruled out before one is subtracted below.
    if (index < 0 || position_ == 0 || position_ > rows_.size()) return {};
    const auto& row = rows_[position_ - 1];
    return static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)] : SqlValue();
}

std::optional<std::string> ResultSet::stringForColumn(std::string_view name) const {
    const SqlValue value = valueForColumn(name);
    switch (value.type()) {
        case SqlValue::Type::Null:
            return std::nullopt;
        case SqlValue::Type::Integer:
            return std::to_string(value.integer());
        case SqlValue::Type::Real: {
            // SQLite's own rendering of a floating number as text.
            char* rendered = sqlite3_mprintf("%!.15g", value.real());
            std::string text = rendered != nullptr ? rendered : "";
            // The text has been copied by now; the buffer came from SQLite's allocator and must go
            // back to it.
            sqlite3_free(rendered);
            return text;
        }
        case SqlValue::Type::Text:
            return value.text();
    }
    return std::nullopt;
}

std::int64_t ResultSet::longForColumn(std::string_view name) const {
    const SqlValue value = valueForColumn(name);
    switch (value.type()) {
        case SqlValue::Type::Null:
            return 0;
        case SqlValue::Type::Integer:
            return value.integer();
        case SqlValue::Type::Real:
            return truncated(value.real());
        case SqlValue::Type::Text:
            return longLongValue(std::string_view(value.text()));
    }
    return 0;
}

// A value outside the int range wraps instead of being held at the limit: 4294967297 reads as 1.
int ResultSet::intForColumn(std::string_view name) const {
    // The low 32 bits, as SQLite's own integer reading gives them.
    return static_cast<int>(longForColumn(name));
}

// Reals are truncated before the test, so 0.5 reads as false and 1.5 as true.
bool ResultSet::boolForColumn(std::string_view name) const {
    return longForColumn(name) != 0;
}

double ResultSet::doubleForColumn(std::string_view name) const {
    const SqlValue value = valueForColumn(name);
    switch (value.type()) {
        case SqlValue::Type::Null:
            return 0;
        case SqlValue::Type::Integer:
            // Integers beyond 2^53 in size may lose their lowest digits here; longForColumn keeps
            // them exact.
            return static_cast<double>(value.integer());
        case SqlValue::Type::Real:
            return value.real();
        case SqlValue::Type::Text:
            return kit::doubleValue(std::string_view(value.text()));
    }
    return 0;
}

}  // namespace kit
