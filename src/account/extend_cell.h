#pragma once

#include <memory>
#include <string>

#include "account/extend_model.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the referral statistics: level, people, this month's and the total
// investment side by side over the whole width. The caption row and the value
// rows are the same cell; the page tells them apart by font and colour.
class ExtendCell : public kit::TableViewCell {
  public:
    ExtendCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~ExtendCell() override;

    // Each column shows its field unchanged.
    void setCellModel(const ExtendModel& model);

    std::shared_ptr<kit::Label> levelL;
    std::shared_ptr<kit::Label> peopleNumL;
    std::shared_ptr<kit::Label> monthMoneyL;
    std::shared_ptr<kit::Label> allMoneyL;
    // Never made: the accumulated profit has no column, and what the page sets
    // on it goes nowhere.
    std::shared_ptr<kit::Label> commissionL;
};

}  // namespace mw
