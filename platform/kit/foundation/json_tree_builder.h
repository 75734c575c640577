#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/foundation/json.h"

namespace kit {

// Builds the tree of JSON text from the parser's events (Json::sax_parse),
// refusing text that nests deeper than `maxDepth` or holds an object of more
// than kMaxJsonObjectMembers members as soon as the parser reaches it, before
// such a tree is built.
//
// The document's own parser finds an object's members by a linear search, so
// an object of n members took n² / 2 key comparisons to build: 100,000 members
// held a thread for half a minute. Here members are appended in document
// order and an object is made in one go once it closes; a member's key is
// looked for only to meet a repeated key, by a short scan while the object is
// small and through an index of its keys past that. A repeated key keeps the
// place of its first occurrence and takes the value of its last, as the
// document's parser gives it.
class JsonTreeBuilder {
  public:
    explicit JsonTreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    // The tree built; a discarded document when the text was refused.
    Json take();

    // The parser's events; false stops the parse.
    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return place(Json(value)); }
    bool string(std::string& value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return place(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool key(std::string& key);
    bool end_object();
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array();
    bool parse_error(std::size_t, const std::string&, const Json::exception&);

  private:
    // An array or object the parser is inside of.
    struct Open {
        // The array being filled; unused for an object.
        Json array;
        bool isObject = false;
        // An object's members so far, in document order, and the one the
        // next value goes to.
        std::vector<std::pair<std::string, Json>> members;
        std::size_t current = 0;
        // Where each key is, once the object has too many members for a scan.
        std::unordered_map<std::string, std::size_t> index;
    };

    bool open(Json::value_t type);
    bool place(Json value);
    // The position of `key` among the members of `object`, or its size.
    static std::size_t find(Open& object, const std::string& key);

    std::size_t maxDepth_;
    std::vector<Open> open_;
    Json root_;
    bool refused_ = false;
};

}  // namespace kit
