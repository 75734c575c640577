#pragma once

#include <memory>
#include <string>

#include "account/extend_model.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the financial specialists' statistics on the referral page: last
// month's investment, the new users, the total investment and the number of
// users side by side over the whole width. The caption row and the value row
// are the same cell; the page tells them apart by font and colour.
class FinancialMemberCell : public kit::TableViewCell {
  public:
    FinancialMemberCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~FinancialMemberCell() override;

    // Each column shows its specialist field unchanged.
    void setCellModel(const ExtendModel& model);

    std::shared_ptr<kit::Label> lastMonthL;
    std::shared_ptr<kit::Label> addMemberL;
    std::shared_ptr<kit::Label> totalMoney;
    std::shared_ptr<kit::Label> totalUser;

  private:
    void createView();
};

}  // namespace mw
