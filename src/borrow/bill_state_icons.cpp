/*
 * Puts a bill's two state icons on one line and picks their pictures. The second icon is placed
 * from the first one's frame, so the first must be laid out before it.
 */
#include "borrow/bill_state_icons.h"

#include "kit/ui/image.h"

namespace mw {

namespace {
constexpr double kTop = 30;
constexpr double kIconGap = 4;
}  // namespace

bool isUnpaidBillStatus(std::int64_t status) {
    return status == -1 || status == -2;
}

void showBillStateIcons(kit::ImageView& overdueView, kit::ImageView& repayView, double x, bool overdue,
                        std::int64_t status) {
    if (overdue) {
        overdueView.image = kit::Image::named("state_exceed");
        overdueView.setFrame(kit::Rect(x, kTop, 20, 20));
    } else {
        // Picture and size are both reset, so a reused view drops the icon of an earlier bill.
        overdueView.image = nullptr;
        overdueView.setFrame(kit::Rect(x, kTop, 0, 0));
    }
    // From x = 10 the status icon starts at 34 beside the overdue icon (10 + 20 + 4), and at 14
    // without it.
    repayView.setFrame(kit::Rect(overdueView.frame().maxX() + kIconGap, kTop, 30, 20));
    repayView.image = kit::Image::named(isUnpaidBillStatus(status) ? "state_did_not" : "state_has_been");
}

}  // namespace mw
