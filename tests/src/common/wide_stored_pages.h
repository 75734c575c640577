#pragma once

#include <cstddef>
#include <string>

#include "kit/foundation/json.h"

namespace mw::testing {

// An object of `count` members, "k0": 0 to "k<count - 1>": count - 1, made
// without a search for each key (which would take as long as reading one did).
inline kit::Json wideObject(std::size_t count) {
    kit::Json object = kit::Json::object();
    auto& members = object.get_ref<kit::Json::object_t&>();
    members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) members.emplace_back("k" + std::to_string(i), i);
    return object;
}

// A reply with a member holding an object of 100,000 members: no reply of
// the service, and refused where one is read, a stored page's file included.
// Read on the main loop, it held a screen for half a minute.
inline kit::Json withTooWideMember(kit::Json reply) {
    reply["extra"] = wideObject(100'000);
    return reply;
}

// A reply with members holding objects as wide as a reply may have: read
// member by member with a search for each key, each took a quarter of a
// second, and six held the main loop well past a turn.
inline kit::Json withWideMembers(kit::Json reply) {
    reply["extra"] = kit::Json(kit::Json::array_t(6, wideObject(kit::kMaxJsonObjectMembers)));
    return reply;
}

}  // namespace mw::testing
