#include "kit/foundation/json_tree_builder.h"

#include <type_traits>

namespace kit {

namespace {

// Up to this many members a repeated key is looked for by a scan, which is
// quicker than an index for the few members of a reply's row.
constexpr std::size_t kScannedMembers = 16;

}  // namespace

Json JsonTreeBuilder::take() {
    if (refused_) return Json(Json::value_t::discarded);
    return std::move(root_);
}

bool JsonTreeBuilder::open(Json::value_t type) {
    // Opening a level may move the levels open so far: moved, they keep what
    // they hold; copied, each would copy all of it again.
    static_assert(std::is_nothrow_move_constructible_v<Open>);
    if (open_.size() >= maxDepth_) {
        refused_ = true;
        return false;
    }
    Open& added = open_.emplace_back();
    added.isObject = type == Json::value_t::object;
    if (!added.isObject) added.array = Json::array();
    return true;
}

bool JsonTreeBuilder::place(Json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return true;
    }
    Open& inner = open_.back();
    if (inner.isObject) {
        inner.members[inner.current].second = std::move(value);
    } else {
        inner.array.get_ref<Json::array_t&>().push_back(std::move(value));
    }
    return true;
}

std::size_t JsonTreeBuilder::find(Open& object, const std::string& key) {
    auto& members = object.members;
    if (object.index.empty()) {
        if (members.size() < kScannedMembers) {
            for (std::size_t at = 0; at < members.size(); ++at) {
                if (members[at].first == key) return at;
            }
            return members.size();
        }
        object.index.reserve(members.size() * 2);
        for (std::size_t at = 0; at < members.size(); ++at) object.index.emplace(members[at].first, at);
    }
    const auto found = object.index.find(key);
    return found == object.index.end() ? members.size() : found->second;
}

bool JsonTreeBuilder::key(std::string& key) {
    Open& object = open_.back();
    const std::size_t at = find(object, key);
    if (at == object.members.size()) {
        if (at >= kMaxJsonObjectMembers) {
            refused_ = true;
            return false;
        }
        if (!object.index.empty()) object.index.emplace(key, at);
        object.members.emplace_back(std::move(key), Json());
    }
    object.current = at;
    return true;
}

bool JsonTreeBuilder::end_object() {
    Open closed = std::move(open_.back());
    open_.pop_back();
    Json object(Json::value_t::object);
    auto& members = object.get_ref<Json::object_t&>();
    // Reserved, the members never move: the document's member type has a
    // constant key, so moving would copy each with all it holds.
    members.reserve(closed.members.size());
    for (auto& [key, value] : closed.members) members.emplace_back(std::move(key), std::move(value));
    return place(std::move(object));
}

bool JsonTreeBuilder::end_array() {
    Json array = std::move(open_.back().array);
    open_.pop_back();
    return place(std::move(array));
}

bool JsonTreeBuilder::parse_error(std::size_t, const std::string&, const Json::exception&) {
    refused_ = true;
    return false;
}

}  // namespace kit
