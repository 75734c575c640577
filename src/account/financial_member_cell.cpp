/*
 * Shows one row of referral figures as four centred columns across the screen. The constructor
 * builds the labels, so setCellModel can be called on a new cell straight away.
 */
#include "account/financial_member_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_view_frame.h"

namespace mw {

FinancialMemberCell::FinancialMemberCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    createView();
}

FinancialMemberCell::~FinancialMemberCell() = default;

void FinancialMemberCell::createView() {
    const double width = mainScreenSize().width;
    auto content = contentView();
    const auto column = [&](double x, double columnWidth) {
        return UIInitLabel(kit::Rect(x, 0, columnWidth, 44),
                           LabelLook{.font = kit::Font::systemFont(12),
                                     .textColor = kPageBackground,
                                     .alignment = kit::TextAlignment::Center},
                           std::nullopt, content.get());
    };
    // Laid out like the referral statistics above it, so the columns line up.
    lastMonthL = column(0, width / 4 + 30);
    // Each column starts at the right edge of the one before, so they must be made in this order.
    // The extra 30 points of the first are taken back as 10 from each of the others: at 320 wide
    // they start at 0, 110, 180 and 250 and end at 320.
    addMemberL = column(Frame::right(*lastMonthL), width / 4 - 10);
    totalMoney = column(Frame::right(*addMemberL), width / 4 - 10);
    totalUser = column(Frame::right(*totalMoney), width / 4 - 10);
}

// Overwrites all four texts, so a reused cell keeps nothing from its previous row.
void FinancialMemberCell::setCellModel(const ExtendModel& model) {
    lastMonthL->setText(model.lastMonthMoney);
    addMemberL->setText(model.addMemberTotal);
    totalMoney->setText(model.totalMoney);
    totalUser->setText(model.totalUser);
}

}  // namespace mw
