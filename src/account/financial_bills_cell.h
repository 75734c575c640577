#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A lender's bill row: the bid's title, the amount, a date and two badges
// (overdue, repayment state). The views sit directly on the cell at frames
// taken from the screen's width when the cell is made; the screens set the
// texts and badges and may move the views for their own layout.
class FinancialBillsCell : public kit::TableViewCell {
  public:
    // The badge images the screens put into the two image views.
    static constexpr const char* kOverdueBadge = "state_exceed";
    static constexpr const char* kReceivedBadge = "state_has_been";
    static constexpr const char* kNotReceivedBadge = "state_did_not";
    static constexpr const char* kTransferredBadge = "state_trantf";

    FinancialBillsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~FinancialBillsCell() override;

    void init();

    std::string className() const override { return "FinancialBillsCell"; }

    // The frames the cell gives its views, for a screen `width` points wide.
    static kit::Rect titleFrame(double width);
    static kit::Rect overdueFrame(double width);
    static kit::Rect repayFrame(double width);
    static kit::Rect moneyFrame(double width);
    static kit::Rect timeFrame();

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> overdueView;
    std::shared_ptr<kit::ImageView> repayView;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
