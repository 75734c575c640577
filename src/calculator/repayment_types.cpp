/*
 * Turns the server's reply into two parallel vectors, pushing a name and an identifier together
 * for each object entry, so a position picked from names() finds its own identifier through idAt.
 */
#include "calculator/repayment_types.h"

#include "net/reply.h"

namespace mw {

kit::Parameters RepaymentTypes::request() {
    return {{"OPT", kOperation}, {"body", ""}};
}

RepaymentTypes RepaymentTypes::fromReply(const kit::Value& reply) {
    RepaymentTypes types;
    for (const kit::Value& entry : reply["repayments"].items()) {
        if (!entry.isObject()) continue;
        types.names_.push_back(displayText(entry["name"]));
        types.ids_.push_back(displayText(entry["id"]));
    }
    return types;
}

std::optional<std::string> RepaymentTypes::idAt(std::size_t index) const {
    if (index >= ids_.size()) return std::nullopt;
    return ids_[index];
}

}  // namespace mw
