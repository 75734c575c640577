#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The owning JSON document; objects keep their document order.
using Json = nlohmann::ordered_json;

// A cheap, never-throwing view into a Json document that can also be missing.
// Missing (no such key, index out of range, indexing a scalar) and JSON null are
// different states; both read as the empty case in every conversion.
class Value {
  public:
    Value() = default;
    Value(const Json& json) : json_(&json) {}  // NOLINT: a document is a value

    bool isMissing() const { return json_ == nullptr; }
    bool isNull() const { return json_ != nullptr && json_->is_null(); }
    // Present and not null.
    bool exists() const { return json_ != nullptr && !json_->is_null(); }
    bool isString() const { return json_ != nullptr && json_->is_string(); }
    bool isNumber() const { return json_ != nullptr && json_->is_number(); }
    bool isBool() const { return json_ != nullptr && json_->is_boolean(); }
    bool isObject() const { return json_ != nullptr && json_->is_object(); }
    bool isArray() const { return json_ != nullptr && json_->is_array(); }

    Value operator[](std::string_view key) const;
    Value operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Value operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    Value operator[](std::size_t index) const;
    Value operator[](int index) const;

    // Element count of an array or object; 0 for anything else.
    std::size_t size() const;
    // The elements of an array (empty for anything else).
    std::vector<Value> items() const;
    // The keys of an object in document order (empty for anything else).
    std::vector<std::string> keys() const;

    // The underlying document, or nullptr when missing.
    const Json* json() const { return json_; }
    // A copy of the value; JSON null when missing.
    Json copy() const { return json_ != nullptr ? *json_ : Json(); }

  private:
    const Json* json_ = nullptr;
};

// How deeply JSON text may nest arrays and objects ("[[1]]" is 2 deep). The
// service's replies nest 8 at most. Every walk of a tree (a copy, a dump,
// describe) goes one call deeper a level, so deeper text is refused before a
// tree is built, as malformed text is.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The most members JSON text may give one object. The service's objects have
// a few dozen members; its widest collections are its lists, of which the
// client takes up to 10,000 items (NetWorkClient::kMaxListLength). An object
// as wide carries as much as the longest list a screen takes, and a wider one
// is no reply of the service: such text is refused while it is read, as
// malformed text is, before the object is built.
inline constexpr std::size_t kMaxJsonObjectMembers = 10000;

// The most describe() writes, in bytes, before its mark.
inline constexpr std::size_t kDescribedLengthLimit = 64 * 1024;

// Renders a value the way the phone platform's "%@" does: text as itself, an
// integer in decimal, a floating number in its shortest round-trip form,
// true/false as 1/0, null as "<null>", missing as "(null)"; arrays and objects
// in a stable readable form. An array or object nested deeper than
// kMaxJsonDepth is written as "...", and a rendering longer than
// kDescribedLengthLimit is cut there, at a character's end, and ends in "...".
std::string describe(const Value& value);

// Text-to-number rules of the phone platform, applied to text and numbers alike.
// Missing, null, arrays and objects give 0 / false.
int intValue(const Value& value);
std::int64_t integerValue(const Value& value);
long long longLongValue(const Value& value);
// Parsed in single precision, then widened: callers that pin the platform's
// float results use this; everything that computes money uses doubleValue.
double floatValue(const Value& value);
double doubleValue(const Value& value);
bool boolValue(const Value& value);

int intValue(std::string_view text);
std::int64_t integerValue(std::string_view text);
long long longLongValue(std::string_view text);
double floatValue(std::string_view text);
double doubleValue(std::string_view text);
bool boolValue(std::string_view text);

// Parses text as JSON; a parse error, arrays and objects nested deeper than
// `maxDepth`, or an object of more than kMaxJsonObjectMembers members give a
// discarded document (is_discarded()). Objects are built in time linear in
// their members; a key repeated in one object keeps its first place and
// takes its last value.
Json parseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Compact JSON text of a document. Text in it that is not UTF-8 is written
// with U+FFFD for each bad sequence rather than thrown on.
std::string jsonText(const Json& json);

}  // namespace kit
