/*
 * Creates the one monitor on first call, then returns it.
 */
#include "kit/net/reachability_monitor.h"

namespace kit {

ReachabilityMonitor& ReachabilityMonitor::shared() {
    static ReachabilityMonitor monitor;
    return monitor;
}

}  // namespace kit
