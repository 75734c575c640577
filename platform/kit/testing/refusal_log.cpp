#include "kit/testing/refusal_log.h"

#include <utility>

namespace kit::testing {

namespace {
std::vector<std::string>& refused() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void RefusalLog::add(std::string line) {
    auto& lines = refused();
    if (lines.size() >= kKept) lines.erase(lines.begin());
    lines.push_back(std::move(line));
}

const std::vector<std::string>& RefusalLog::lines() {
    return refused();
}

void RefusalLog::clear() {
    refused().clear();
}

}  // namespace kit::testing
