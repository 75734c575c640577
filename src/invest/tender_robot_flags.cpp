/*
 * Keeps one process-wide set of flags, created on first use and resettable.
 */
#include "invest/tender_robot_flags.h"

namespace mw {

TenderRobotFlags& TenderRobotFlags::shared() {
    static TenderRobotFlags flags;
    return flags;
}

void TenderRobotFlags::reset() {
    shared() = TenderRobotFlags();
}

}  // namespace mw
