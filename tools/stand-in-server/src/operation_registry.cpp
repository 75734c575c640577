/*
 * Keeps one handler per code in a sorted map: adding a code again replaces its handler, and
 * codes() lists them in text order, "105" before "61".
 */
#include "operation_registry.h"

namespace standin {

void OperationRegistry::add(const std::string& code, Handler handler) {
    handlers_[code] = std::move(handler);
}

const OperationRegistry::Handler* OperationRegistry::find(const std::string& code) const {
    const auto found = handlers_.find(code);
    return found == handlers_.end() ? nullptr : &found->second;
}

std::vector<std::string> OperationRegistry::codes() const {
    std::vector<std::string> result;
    for (const auto& [code, handler] : handlers_) result.push_back(code);
    return result;
}

}  // namespace standin
