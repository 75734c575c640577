/*
 * Reads JSON through Value, a view holding a pointer into a Json tree, and turns values into text
 * and numbers. A lookup hands out another view into the same tree, so the tree must outlive its
 * views and stay unchanged while they are used. The conversions branch on the JSON type: strings
 * go through scanners that read a leading number and ignore what follows it, booleans and numbers
 * are converted directly, and the rest gives 0 or false. parseJson runs the library's parser into
 * a JsonTreeBuilder, and a refusal comes back as a discarded document rather than an exception.
 */
#include "kit/foundation/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "kit/foundation/json_tree_builder.h"
#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/text.h"

namespace kit {

Value Value::operator[](std::string_view key) const {
    if (json_ == nullptr || !json_->is_object()) return {};
    // find() is needed because the library's operator[] on a const document requires the key to
    // exist.
    auto found = json_->find(key);
    if (found == json_->end()) return {};
    return Value(*found);
}

Value Value::operator[](std::size_t index) const {
    if (json_ == nullptr || !json_->is_array() || index >= json_->size()) return {};
    return Value((*json_)[index]);
}

// Lets value[0] compile: without an int overload, the literal 0 would convert equally well to
// std::size_t and to a null const char*.
Value Value::operator[](int index) const {
    if (index < 0) return {};
    return (*this)[static_cast<std::size_t>(index)];
}

std::size_t Value::size() const {
    // The type is checked first because the library's own size() gives 1 for a string, number or
    // boolean.
    if (json_ == nullptr || !(json_->is_array() || json_->is_object())) return 0;
    return json_->size();
}

std::vector<Value> Value::items() const {
    std::vector<Value> result;
    if (!isArray()) return result;
    result.reserve(json_->size());
    // The loop variable must be a reference: Value keeps the address it is given, and that of a
    // copy would dangle.
    for (const auto& item : *json_) result.emplace_back(item);
    return result;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> result;
    if (!isObject()) return result;
    for (auto it = json_->begin(); it != json_->end(); ++it) result.push_back(it.key());
    return result;
}

namespace {

std::string shortestDouble(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    char buffer[64];
    // Without a format or precision, to_chars writes the fewest digits that read back as the same
    // double, so 0.1 gives "0.1" and 1.0 gives "1"; 64 bytes are ample for that.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    (void)error;
    return std::string(buffer, end);
}

void indent(std::string& out, std::size_t depth) {
    out.append(depth * 4, ' ');
}

bool needsQuotes(const std::string& text) {
    if (text.empty()) return true;
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass, so UTF-8 letters need no quotes, while a space or a minus sign
        // does: "a-b" is quoted, "a_b" is not.
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) return true;
    }
    return false;
}

constexpr const char* kDescribedCut = "...";

// Appends one value to out and calls itself for each element, indenting four spaces a level.
// {"a":[1,"b c"]} becomes "{", then "a = (" one level in, "1," and "\"b c\"" two levels in, then
// ");" and "}". Only nested strings are quoted; one at the top is written bare.
void describeInto(std::string& out, const Json& json, std::size_t depth, bool nested) {
    const bool container = json.is_array() || json.is_object();
    // The outermost container has depth 0, so 64 levels are written and a container inside the
    // 64th becomes the mark. Scalars at that depth are still written.
    if (container && depth >= kMaxJsonDepth) {
        out += kDescribedCut;
        return;
    }
    switch (json.type()) {
        case Json::value_t::null:
            out += "<null>";
            return;
        case Json::value_t::boolean:
            out += json.get<bool>() ? "1" : "0";
            return;
        case Json::value_t::number_integer:
            out += std::to_string(json.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            out += std::to_string(json.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            out += shortestDouble(json.get<double>());
            return;
        case Json::value_t::string: {
            const auto& text = json.get_ref<const std::string&>();
            if (nested && needsQuotes(text)) {
                out += '"';
                out += text;
                out += '"';
            } else {
                out += text;
            }
            return;
        }
        case Json::value_t::array: {
            out += "(\n";
            std::size_t index = 0;
            for (const auto& item : json) {
                // What is past the limit is cut anyway: a wide value stops here.
                if (out.size() > kDescribedLengthLimit) return;
                indent(out, depth + 1);
                describeInto(out, item, depth + 1, true);
                if (++index < json.size()) out += ',';
                out += '\n';
            }
            indent(out, depth);
            out += ')';
            return;
        }
        case Json::value_t::object: {
            out += "{\n";
            for (auto it = json.begin(); it != json.end(); ++it) {
                // Returning without the closing brace does no harm: out is already past the limit,
                // and describe() cuts everything beyond it.
                if (out.size() > kDescribedLengthLimit) return;
                indent(out, depth + 1);
                out += needsQuotes(it.key()) ? '"' + it.key() + '"' : it.key();
                out += " = ";
                describeInto(out, it.value(), depth + 1, true);
                out += ";\n";
            }
            indent(out, depth);
            out += '}';
            return;
        }
        default:
            out += "<binary>";
            return;
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Leading decimal integer with optional sign, saturating at the given bounds.
template <class Int>
Int scanInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate negatively so that the minimum is reachable without overflow.
    Int value = 0;
    constexpr Int lowest = std::numeric_limits<Int>::min();
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const Int digit = text[i] - '0';
        if (saturated) continue;
        // Tests whether value * 10 - digit would pass the minimum, without computing it. For int,
        // after "214748364" the value is -214748364: a next digit 8 gives the bound -214748364, so
        // it is accepted and reaches -2147483648, while a 9 gives -214748363 and saturates.
        if (value < (lowest + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (saturated) return negative ? lowest : std::numeric_limits<Int>::max();
    if (negative) return value;
    // The minimum has no positive counterpart, so negating it would overflow; "2147483648" read as
    // an int therefore gives 2147483647.
    return value == lowest ? std::numeric_limits<Int>::max() : static_cast<Int>(-value);
}

// The longest leading decimal or exponent number, without its leading '+'.
std::string_view scanDecimal(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    }
    if (!digits) return {};
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is taken only when a digit follows it: "2e3x" reads as "2e3", but "2e+x" as
        // "2".
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            end = j;
        }
    }
    return text.substr(start, end - start);
}

template <class Float>
Float scanFloating(std::string_view text) {
    bool negative = false;
    const std::string_view number = scanDecimal(text, negative);
    if (number.empty()) return 0;
    Float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow saturates to infinity; underflow to zero.
        const bool huge = number.find_first_of("eE") != std::string_view::npos &&
                          number.find("e-") == std::string_view::npos &&
                          number.find("E-") == std::string_view::npos;
        value = huge ? std::numeric_limits<Float>::infinity() : 0;
    }
    return negative ? -value : value;
}

template <class Int>
Int numberToInteger(const Json& json) {
    constexpr auto low = std::numeric_limits<Int>::min();
    constexpr auto high = std::numeric_limits<Int>::max();
    // Must come before the is_number_integer() test, which is also true for unsigned numbers: read
    // as signed, one above the int64 maximum would turn negative.
    if (json.is_number_unsigned()) {
        const auto n = json.get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(high) ? high : static_cast<Int>(n);
    }
    if (json.is_number_integer()) {
        const auto n = json.get<std::int64_t>();
        if (n < static_cast<std::int64_t>(low)) return low;
        if (n > static_cast<std::int64_t>(high)) return high;
        return static_cast<Int>(n);
    }
    const double d = json.get<double>();
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(low)) return low;
    // The 64-bit maximum rounds up to 2^63 as a double, which no longer fits, so equality has to
    // saturate too; casting an out-of-range double is undefined.
    if (d >= static_cast<double>(high)) return high;
    return static_cast<Int>(d);  // truncates toward zero
}

template <class Int>
Int toInteger(const Value& value) {
    const Json* json = value.json();
    if (json == nullptr) return 0;
    // Text stops at the first character that is not a digit, so the string "1e3" gives 1 while the
    // number 1e3 gives 1000.
    if (json->is_string()) return scanInteger<Int>(json->get_ref<const std::string&>());
    if (json->is_boolean()) return json->get<bool>() ? 1 : 0;
    if (json->is_number()) return numberToInteger<Int>(*json);
    return 0;
}

}  // namespace

std::string describe(const Value& value) {
    if (value.isMissing()) return "(null)";
    std::string out;
    describeInto(out, *value.json(), 0, false);
    if (out.size() > kDescribedLengthLimit) {
        // The cut may fall a few bytes short of the limit to keep the last character whole; the
        // mark is added on top of the limit.
        out.resize(text::utf8Prefix(out, kDescribedLengthLimit).size());
        out += kDescribedCut;
    }
    return out;
}

int intValue(std::string_view text) {
    return scanInteger<int>(text);
}
std::int64_t integerValue(std::string_view text) {
    return scanInteger<std::int64_t>(text);
}
long long longLongValue(std::string_view text) {
    return scanInteger<long long>(text);
}
double floatValue(std::string_view text) {
    return static_cast<double>(scanFloating<float>(text));
}
double doubleValue(std::string_view text) {
    return scanFloating<double>(text);
}

// Decides on the first character after spaces, one sign and any zeros: "007" and "yes" are true,
// "-0" and "no" are false. "0.5" is false because it stops at the point, though the number 0.5 is
// true.
bool boolValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int intValue(const Value& value) {
    return toInteger<int>(value);
}
std::int64_t integerValue(const Value& value) {
    return toInteger<std::int64_t>(value);
}
long long longLongValue(const Value& value) {
    return toInteger<long long>(value);
}

double floatValue(const Value& value) {
    const Json* json = value.json();
    if (json == nullptr) return 0;
    if (json->is_string()) return floatValue(std::string_view(json->get_ref<const std::string&>()));
    if (json->is_boolean()) return json->get<bool>() ? 1 : 0;
    // Going through float drops the extra digits, so the number 0.1 gives about 0.100000001, the
    // same as the text "0.1".
    if (json->is_number()) return static_cast<double>(json->get<float>());
    return 0;
}

double doubleValue(const Value& value) {
    const Json* json = value.json();
    if (json == nullptr) return 0;
    if (json->is_string()) return doubleValue(std::string_view(json->get_ref<const std::string&>()));
    if (json->is_boolean()) return json->get<bool>() ? 1 : 0;
    if (json->is_number()) return json->get<double>();
    return 0;
}

bool boolValue(const Value& value) {
    const Json* json = value.json();
    if (json == nullptr) return false;
    if (json->is_string()) return boolValue(std::string_view(json->get_ref<const std::string&>()));
    if (json->is_boolean()) return json->get<bool>();
    if (json->is_number()) return json->get<double>() != 0;
    return false;
}

Json parseJson(std::string_view text, std::size_t maxDepth) {
    // Counted before parsing, so refused text counts in full as well.
    MainLoopTurn::count(MainLoopTurn::Work::JsonBytesParsed, text.size());
    JsonTreeBuilder builder(maxDepth);
    // The parse fails on malformed text and also when a builder event returns false, as it does
    // for too much nesting or too many members.
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return Json(Json::value_t::discarded);
    return builder.take();
}

std::string jsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kit
