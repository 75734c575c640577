#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A bill row without a date: the title over the state icons and the amount.
// No screen uses it.
class BorrowBillCell : public kit::TableViewCell {
  public:
    BorrowBillCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~BorrowBillCell() override;

    void init();

    std::string className() const override { return "BorrowBillCell"; }

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> overdueView;
    std::shared_ptr<kit::ImageView> repayView;
    std::shared_ptr<kit::Label> moneyLabel;
};

}  // namespace mw
