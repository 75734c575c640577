/*
 * Adds one centred accept button to the answer page and, on a tap, locks it and raises a question
 * naming the price. acceptBtnClick takes the lock and answerSettled lifts it, so the two must stay
 * paired.
 */
#include "transfer/confirmed_view_controller.h"

#include "kit/foundation/format.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kAcceptButtonWidth = 120;
constexpr double kAcceptButtonHeight = 35;
}  // namespace

ConfirmedViewController::ConfirmedViewController() : DirectedAnswerViewController(Look{20, true}) {}

ConfirmedViewController::~ConfirmedViewController() = default;

void ConfirmedViewController::addAnswerButtons() {
    const double width = view()->bounds().width();
    // On a view 320 wide the button starts at x = (320 - 120) / 2 = 100.
    acceptBtn = addAnswerButton(
        "成 交", kit::Rect((width - kAcceptButtonWidth) / 2, 300, kAcceptButtonWidth, kAcceptButtonHeight),
        kBorrowGreen, 3);
    acceptBtn->addTarget(sharedAs<ConfirmedViewController>(), &ConfirmedViewController::acceptBtnClick,
                         kit::ControlEvent::TouchUpInside);
}

void ConfirmedViewController::acceptBtnClick() {
    // Checked before the lock, since returning after it would leave the button dead with no
    // question open to settle.
    if (!mayAnswer()) return;
    acceptBtn->userInteractionEnabled = false;
    ask("确定接受", kit::format("您是否确定以 %s元 接受此债权？", maxOfferPrice.c_str()), kConfirm, sign);
}

void ConfirmedViewController::answerSettled() {
    if (acceptBtn) acceptBtn->userInteractionEnabled = true;
}

}  // namespace mw
