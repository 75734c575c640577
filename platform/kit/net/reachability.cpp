/*
 * Answers from one process-wide atomic switch, which starts on, and posts a notification when it
 * goes from off to on.
 */
#include "kit/net/reachability.h"

#include <atomic>

#include "kit/foundation/notification_center.h"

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
    // Must be read before the store below; switching on a network that is already on posts
    // nothing.
    const bool returned = available && !availableSwitch();
    availableSwitch() = available;
    if (returned) NotificationCenter::defaultCenter().post(kReturnedNotification);
}

bool Reachability::networkAvailable() {
    return availableSwitch();
}

}  // namespace kit
