/*
 * Appends each entry under a growing number, drops the oldest beyond the cap, and copies out those
 * past a given number, never reusing a dropped one's.
 */
#include "numbered_log.h"

namespace frontend {

void NumberedLog::add(const std::string& member, const std::string& text) {
    kept_.push_back({{"number", ++count_}, {member, text}});
    if (kept_.size() > kKept) kept_.pop_front();
}

kit::Json NumberedLog::recent(std::uint64_t after) const {
    kit::Json out = kit::Json::array();
    for (const auto& entry : kept_) {
        if (entry["number"].get<std::uint64_t>() > after) out.push_back(entry);
    }
    return out;
}

}  // namespace frontend
