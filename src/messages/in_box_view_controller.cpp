/*
 * Turns the shared message list into the inbox: inboxSwitches() supplies the settings passed to
 * the base constructor, and openRow pushes a fresh detail screen for the chosen letter.
 */
#include "messages/in_box_view_controller.h"

#include "kit/ui/navigation_controller.h"
#include "messages/ib_ordinary_detail_view_controller.h"

namespace mw {

namespace {
MessageListViewController::Switches inboxSwitches() {
    MessageListViewController::Switches switches;
    switches.title = InBoxViewController::kTitle;
    switches.listOperation = InBoxViewController::kListOperation;
    switches.deleteOperation = InBoxViewController::kDeleteOperation;
    switches.markReadOperation = "85";
    switches.markUnreadOperation = "86";
    switches.reloadNotification = InBoxViewController::kReloadNotification;
    switches.markReloadDelay = 1.0;
    switches.letterBox = true;
    switches.openMarkOperation = "85";
    return switches;
}
}  // namespace

InBoxViewController::InBoxViewController() : MessageListViewController(inboxSwitches()) {}

InBoxViewController::~InBoxViewController() = default;

void InBoxViewController::openRow(int row) {
    auto detail = kit::make<IBOrdinaryDetailViewController>();
    // The detail takes a position counted from 1, while rows count from 0: the first row, 0, opens
    // letter 1 and row 4 opens letter 5.
    detail->index = row + 1;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
