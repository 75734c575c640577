/*
 * Ties the shared message list to the system box's operations and reload notification, and opens a
 * tapped row in the detail screen.
 */
#include "messages/system_message_view_controller.h"

#include "kit/ui/navigation_controller.h"
#include "messages/sm_detail_view_controller.h"

namespace mw {

SystemMessageViewController::SystemMessageViewController()
    : MessageListViewController(Switches{kTitle, kListOperation, kDeleteOperation, kMarkReadOperation,
                                         kMarkUnreadOperation, "0", kReloadNotification, 1.5}) {}

SystemMessageViewController::~SystemMessageViewController() = default;

void SystemMessageViewController::openRow(int row) {
    auto detail = kit::make<SMDetailViewController>();
    // Set before the push, as the detail's first load uses it: row 0 asks for message 1.
    detail->index = row + 1;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
