/*
 * Sets up the shared message list as the outbox: the constructor hands the base its switches, and
 * openRow pushes the letter tapped.
 */
#include "messages/out_box_view_controller.h"

#include "kit/ui/navigation_controller.h"
#include "messages/out_box_detail_view_controller.h"

namespace mw {

namespace {
// No mark operations are set, so marks() answers false, and confirmsDelete keeps its default, so a
// delete asks first.
MessageListViewController::Switches outboxSwitches() {
    MessageListViewController::Switches switches;
    switches.title = OutBoxViewController::kTitle;
    switches.listOperation = OutBoxViewController::kListOperation;
    switches.deleteOperation = OutBoxViewController::kDeleteOperation;
    switches.reloadNotification = OutBoxViewController::kReloadNotification;
    switches.letterBox = true;
    switches.pageUserKey = "user_id";
    switches.deleteSuccessText = "删除成功！";
    switches.openMarkOperation = "85";
    switches.successLeavesEditingAnimated = true;
    return switches;
}
}  // namespace

OutBoxViewController::OutBoxViewController() : MessageListViewController(outboxSwitches()) {}

OutBoxViewController::~OutBoxViewController() = default;

void OutBoxViewController::openRow(int row) {
    auto detail = kit::make<OutBoxDetailViewController>();
    // Rows count from 0 and positions from 1: row 0 opens position 1.
    detail->index = row + 1;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
