#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/sql_value.h"

namespace kit {

// The rows a query answered, read one at a time: next() moves to the first
// row, then to each following one, and answers false past the last. The rows
// are copied out of the database when the query runs, so a result set stays
// readable after its database has closed.
//
// Columns are found by name without regard to ASCII case, as SQL names are.
// A column read before next(), past the end, or by a name the query did not
// answer reads as NULL: nothing for texts, 0 for numbers, false for flags.
// Values convert as SQLite converts them: an integer reads as text in
// decimal, a text reads as a number from its leading digits.
class ResultSet {
  public:
    ResultSet() = default;
    ResultSet(std::vector<std::string> columns, std::vector<std::vector<SqlValue>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    bool next();
    // Back before the first row.
    void rewind() { position_ = 0; }

    const std::vector<std::string>& columnNames() const { return columns_; }
    std::size_t rowCount() const { return rows_.size(); }
    // The index of the column, or -1.
    int columnIndex(std::string_view name) const;

    SqlValue valueForColumn(std::string_view name) const;
    bool columnIsNull(std::string_view name) const { return valueForColumn(name).isNull(); }
    std::optional<std::string> stringForColumn(std::string_view name) const;
    int intForColumn(std::string_view name) const;
    std::int64_t longForColumn(std::string_view name) const;
    bool boolForColumn(std::string_view name) const;
    double doubleForColumn(std::string_view name) const;

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<SqlValue>> rows_;
    // 0 before the first row; row i is at position i + 1.
    std::size_t position_ = 0;
};

}  // namespace kit
