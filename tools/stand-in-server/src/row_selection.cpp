/*
 * Checks the "rows" rules of a data file and applies them to a list. validate throws on the first
 * malformed member, and select then indexes and converts members without testing them again, so
 * rules must have passed validate before they reach it. select runs each row through the helpers,
 * copies the rows that pass, then cuts and pages the copy. "where" compares JSON values, while the
 * search and the filters without bands compare text.
 */
#include "row_selection.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "query_fields.h"
#include "value_text.h"

namespace standin {

namespace {

void require(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error("\"rows\": " + what);
}

// A member read as a number (the lists send amounts and rates as text).
std::optional<double> memberNumber(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string digits = value.get<std::string>();
    char* end = nullptr;
    const double parsed = std::strtod(digits.c_str(), &end);
    // strtod stops at the first character it can't use, so "12%" reads as 12. Text that doesn't
    // start with a number leaves end where it began and gives no value.
    if (end == digits.c_str()) return std::nullopt;
    return parsed;
}

// A band is half-open: [5, 10] keeps 5 and 9.99 but not 10, and a null end leaves that side
// unbounded. A row without the field, or whose field gives no number, is outside even [null,
// null].
bool inBand(const nlohmann::json& row, const std::string& field, const nlohmann::json& band) {
    const auto found = row.find(field);
    if (found == row.end()) return false;
    const std::optional<double> value = memberNumber(*found);
    if (!value) return false;
    const nlohmann::json& from = band[0];
    const nlohmann::json& below = band[1];
    return (from.is_null() || *value >= from.get<double>()) &&
           (below.is_null() || *value < below.get<double>());
}

bool passes(const nlohmann::json& row, const nlohmann::json& filter, const ServiceQuery& query) {
    const std::string wanted = query.value(filter["key"].get<std::string>());
    const std::string field = filter["field"].get<std::string>();
    // With "bands" the request's value is just the name of a range, and "any" is not consulted. A
    // name that isn't among the bands keeps the row.
    if (const auto bands = filter.find("bands"); bands != filter.end()) {
        const auto band = bands->find(wanted);
        return band == bands->end() || inBand(row, field, *band);
    }
    // A request value listed in "any" keeps the row whatever its field holds. A list given in the
    // rules replaces the default instead of adding to it.
    const nlohmann::json any = filter.value("any", nlohmann::json::array({""}));
    for (const auto& value : any) {
        if (value == wanted) return true;
    }
    const auto found = row.find(field);
    return found != row.end() && text(*found) == wanted;
}

// An empty keyword keeps the row; otherwise one named field whose text contains it is enough. find
// compares bytes, so case counts.
bool matchesSearch(const nlohmann::json& row, const nlohmann::json& search, const ServiceQuery& query) {
    const std::string keyword = query.value(search["key"].get<std::string>());
    if (keyword.empty()) return true;
    for (const auto& field : search["fields"]) {
        const auto found = row.find(field.get<std::string>());
        if (found != row.end() && text(*found).find(keyword) != std::string::npos) return true;
    }
    return false;
}

bool matchesWhere(const nlohmann::json& row, const nlohmann::json& where) {
    for (const auto& [key, value] : where.items()) {
        const auto found = row.find(key);
        // JSON values compare with their types: the text "1" doesn't equal the number 1, though 1
        // and 1.0 are equal.
        if (found == row.end() || *found != value) return false;
    }
    return true;
}

// The library reads 10.0 as a floating-point number, so a limit or size has to be written without
// a fraction.
bool isWholeNumber(const nlohmann::json& value, long long smallest) {
    return value.is_number_integer() && value.get<long long>() >= smallest;
}

bool isTextArray(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value) {
        if (!item.is_string()) return false;
    }
    return true;
}

}  // namespace

void RowSelection::validate(const nlohmann::json& rules) {
    require(rules.is_object(), "must be an object");
    const auto from = rules.find("from");
    // "from" is the one required member. Those below are checked only when present, because select
    // takes an absent one as no restriction.
    require(from != rules.end() && (*from == "bids" || from->is_array()),
            "\"from\" must be \"bids\" or an array of rows");
    if (const auto where = rules.find("where"); where != rules.end()) {
        require(where->is_object(), "\"where\" must be an object");
    }
    if (const auto search = rules.find("search"); search != rules.end()) {
        // contains comes before the indexing because operator[] on a const object needs the key to
        // exist. Missing "fields" become null, which isTextArray rejects like a wrong type.
        require(search->is_object() && search->contains("key") && (*search)["key"].is_string() &&
                    isTextArray(search->value("fields", nlohmann::json())),
                "\"search\" needs a text \"key\" and an array of text \"fields\"");
    }
    if (const auto filters = rules.find("filters"); filters != rules.end()) {
        require(filters->is_array(), "\"filters\" must be an array");
        for (const auto& filter : *filters) {
            require(filter.is_object() && filter.contains("key") && filter["key"].is_string() &&
                        filter.contains("field") && filter["field"].is_string(),
                    "each filter needs a text \"key\" and \"field\"");
            if (const auto bands = filter.find("bands"); bands != filter.end()) {
                require(bands->is_object(), "\"bands\" must be an object");
                for (const auto& band : *bands) {
                    // inBand indexes both ends and converts each one that isn't null to double,
                    // which relies on this shape.
                    require(band.is_array() && band.size() == 2 &&
                                (band[0].is_null() || band[0].is_number()) &&
                                (band[1].is_null() || band[1].is_number()),
                            "each band must be [from, below] with numbers or null");
                }
            }
            if (const auto any = filter.find("any"); any != filter.end()) {
                require(isTextArray(*any), "\"any\" must be an array of text");
            }
        }
    }
    if (const auto limit = rules.find("limit"); limit != rules.end()) {
        require(isWholeNumber(*limit, 0), "\"limit\" must be a whole number");
    }
    if (const auto page = rules.find("page"); page != rules.end()) {
        // A size of at least 1 keeps select from dividing by zero when it counts the pages.
        require(page->is_object() && page->contains("key") && (*page)["key"].is_string() &&
                    page->contains("size") && isWholeNumber((*page)["size"], 1),
                "\"page\" needs a text \"key\" and a \"size\" of 1 or more");
    }
}

RowSelection::Result RowSelection::select(const nlohmann::json& rules, const ServiceQuery& query,
                                          const nlohmann::json& bids) {
    const nlohmann::json& source = rules["from"] == "bids" ? bids : rules["from"];
    // The named empty array lets filters bind to an existing object in both cases, so the list in
    // the rules isn't copied.
    const nlohmann::json noFilters = nlohmann::json::array();
    const nlohmann::json& filters = rules.contains("filters") ? rules["filters"] : noFilters;

    Result result;
    nlohmann::json matching = nlohmann::json::array();
    for (const auto& row : source) {
        if (rules.contains("where") && !matchesWhere(row, rules["where"])) continue;
        if (rules.contains("search") && !matchesSearch(row, rules["search"], query)) continue;
        bool kept = true;
        // A row must pass each filter; after the first failure, the short circuit skips the
        // remaining calls to passes.
        for (const auto& filter : filters) kept = kept && passes(row, filter, query);
        if (kept) matching.push_back(row);
    }
    // The cut comes before the count: 50 matching rows with a limit of 20 give a total of 20, and
    // paging works within those 20.
    if (rules.contains("limit") && matching.size() > rules["limit"].get<std::size_t>()) {
        matching.erase(matching.begin() + static_cast<std::ptrdiff_t>(rules["limit"].get<std::size_t>()),
                       matching.end());
    }
    result.total = matching.size();
    if (!rules.contains("page")) {
        result.rows = std::move(matching);
        return result;
    }
    const std::size_t size = rules["page"]["size"].get<std::size_t>();
    // Pages count from 1. With 25 rows and a size of 10 there are 3 pages: page 3 covers indexes
    // 20 to 24, and page 4 leaves the rows empty while total stays 25.
    const std::size_t page = pageNumber(query.value(rules["page"]["key"].get<std::string>()));
    // A page far past the end is simply empty (and must not overflow).
    if (page - 1 < (matching.size() + size - 1) / size) {
        // The test above keeps this product below matching.size(); min then shortens a last page
        // that isn't full.
        const std::size_t first = (page - 1) * size;
        const std::size_t last = std::min(first + size, matching.size());
        for (std::size_t i = first; i < last; ++i) result.rows.push_back(matching[i]);
    }
    return result;
}

}  // namespace standin
