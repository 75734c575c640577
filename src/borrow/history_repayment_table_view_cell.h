#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One period of a loan in the repayment history: the title with the period
// number, the state icons and the amount on the second line, the repayment
// date at the right.
class HistoryRepaymentTableViewCell : public kit::TableViewCell {
  public:
    HistoryRepaymentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~HistoryRepaymentTableViewCell() override;

    void init();

    std::string className() const override { return "HistoryRepaymentTableViewCell"; }

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> overdueView;
    std::shared_ptr<kit::ImageView> repayView;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
