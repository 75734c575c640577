#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One bank's recharge limits: the bank, the largest single payment and the
// largest day, in three equal columns the width of the screen.
class BankInfoCell : public kit::TableViewCell {
  public:
    BankInfoCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~BankInfoCell() override;

    void init() { createView(); }
    void createView();

    std::shared_ptr<kit::Label> bankNameL;
    std::shared_ptr<kit::Label> oneMoneyL;
    std::shared_ptr<kit::Label> dayMoneyL;
};

}  // namespace mw
