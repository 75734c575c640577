#include "kit/net/reachability.h"

#include <atomic>

namespace kit {

namespace {
std::atomic<bool>& availableSwitch() {
    static std::atomic<bool> available{true};
    return available;
}
}  // namespace

std::optional<unsigned> Reachability::flags() const {
    if (hostName_.empty()) return std::nullopt;
    return networkAvailable() ? unsigned{Reachable} : 0u;
}

void Reachability::setNetworkAvailable(bool available) {
    availableSwitch() = available;
}

bool Reachability::networkAvailable() {
    return availableSwitch();
}

}  // namespace kit
