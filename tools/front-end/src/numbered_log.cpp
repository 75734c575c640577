#include "numbered_log.h"

namespace frontend {

void NumberedLog::add(const std::string& member, const std::string& text) {
    kept_.push_back({{"number", ++count_}, {member, text}});
    if (kept_.size() > kKept) kept_.pop_front();
}

kit::Json NumberedLog::recent() const {
    kit::Json out = kit::Json::array();
    for (const auto& entry : kept_) out.push_back(entry);
    return out;
}

}  // namespace frontend
