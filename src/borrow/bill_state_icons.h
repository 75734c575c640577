#pragma once

#include <cstdint>

#include "kit/ui/image_view.h"

namespace mw {

// The state icons of a borrower's bill or of one period of it, side by side
// from `x`, 30 points down: "state_exceed" when it is overdue, then
// "state_did_not" while it is unpaid (status -1 or -2) or "state_has_been".
// Without the overdue icon its view shrinks to nothing and the status icon
// takes its place.
void showBillStateIcons(kit::ImageView& overdueView, kit::ImageView& repayView, double x, bool overdue,
                        std::int64_t status);

// Whether a status marks a bill or period not yet repaid.
bool isUnpaidBillStatus(std::int64_t status);

}  // namespace mw
