/*
 * Adds the accept and reject buttons and turns a tap on either into a question, which the base
 * class follows with the request once it is confirmed.
 */
#include "transfer/directional_transfer_view_controller.h"

#include "kit/foundation/format.h"
#include "screen/theme.h"

namespace mw {

DirectionalTransferViewController::DirectionalTransferViewController()
    : DirectedAnswerViewController(Look{80, false}) {}

DirectionalTransferViewController::~DirectionalTransferViewController() = default;

void DirectionalTransferViewController::addAnswerButtons() {
    const auto self = sharedAs<DirectionalTransferViewController>();
    // The link rows run from 80 to 250 (80 + 170), so y = 300 clears them by 50.
    acceptBtn = addAnswerButton("接受受让", kit::Rect(20, 300, 120, 30), kBorrowRed, 3);
    acceptBtn->addTarget(self, &DirectionalTransferViewController::acceptBtnClick,
                         kit::ControlEvent::TouchUpInside);
    rejectBtn = addAnswerButton("拒绝受让", kit::Rect(170, 300, 120, 30), kBorrowGreen, 4);
    rejectBtn->addTarget(self, &DirectionalTransferViewController::rejectBtnClick,
                         kit::ControlEvent::TouchUpInside);
}

void DirectionalTransferViewController::acceptBtnClick() {
    if (!mayAnswer()) return;
    // Set after the gate check, so a tap that is turned away leaves the earlier value; it stays
    // set even if the question is then cancelled.
    requestType = kAccept;
    ask("确定接受", kit::format("您是否确定以 %s元 购买此债权？", maxOfferPrice.c_str()), kAccept, signId);
}

void DirectionalTransferViewController::rejectBtnClick() {
    if (!mayAnswer()) return;
    requestType = kReject;
    ask("拒绝转让", "您是否确定拒绝此债权？", kReject, signId);
}

}  // namespace mw
