#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

// A moment as the server writes its clock: "yyyy-MM-dd HH:mm:ss" in GMT+0800
// (the client signs with this text as its "_t").
std::string serverTimeText(std::chrono::system_clock::time_point moment);

inline std::int64_t wallClockMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// {"time": milliseconds} of `offset` seconds from `now`; null for a null offset.
inline nlohmann::json timeObject(const nlohmann::json& offset, std::chrono::system_clock::time_point now) {
    if (!offset.is_number()) return nullptr;
    const auto moment = now + std::chrono::seconds(offset.get<long long>());
    return {
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count()}};
}

}  // namespace standin
