/*
 * Tells the shared outcome page which request to send for a finished assignment and how to lay out
 * its six rows.
 */
#include "transfer/assignee_successed_view_controller.h"

#include "screen/theme.h"

namespace mw {

// Titles and value origins pair up by position: the third title, "转让人:", has its value at {80,
// 135}. The rows step by 30, from 75 to 225.
AssigneeSuccessedViewController::AssigneeSuccessedViewController()
    : DealOutcomeViewController(
          Side::Assignee,
          {.operation = "54",
           .idKey = "signId",
           .wayKey = "assigneeWay",
           .titles = {"受让状态:", "受让方式:", "转让人:", "成功转让时间:", "待收本金:", "待收本金成交价:"},
           .titleX = 20,
           .titleFont = kit::Font::boldSystemFont(15),
           .valueOrigins = {{{90, 75}, {90, 105}, {80, 135}, {120, 165}, {90, 195}, {135, 225}}},
           .boldValueRows = 3,
           .moneyColor = kBorrowRed,
           .capitalAsNumber = false}) {}

AssigneeSuccessedViewController::~AssigneeSuccessedViewController() = default;

}  // namespace mw
