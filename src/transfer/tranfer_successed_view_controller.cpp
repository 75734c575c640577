/*
 * Sets up the shared deal page for a completed transfer by handing the base class a table of
 * settings.
 */
#include "transfer/tranfer_successed_view_controller.h"

#include "screen/theme.h"

namespace mw {

// Titles and valueOrigins go by position: the fourth title's value starts at (115, 165). Adding a
// row means extending both.
TranferSuccessedViewController::TranferSuccessedViewController()
    : DealOutcomeViewController(
          Side::Transfer,
          {.operation = "46",
           .idKey = "sign",
           .wayKey = "transferType",
           .titles = {"转让状态:", "转让方式:", "受让方:", "成功转让时间:", "待收本金:", "待收本金成交价:"},
           .titleX = 10,
           .titleFont = arialBold(15),
           .valueOrigins = {{{80, 75}, {80, 105}, {65, 135}, {115, 165}, {80, 195}, {130, 225}}},
           .boldValueRows = 2,
           .moneyColor = kit::Color::redColor(),
           .capitalAsNumber = true}) {}

TranferSuccessedViewController::~TranferSuccessedViewController() = default;

}  // namespace mw
