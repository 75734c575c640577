#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The borrower's row of the second bid detail: the round head picture with
// "+加关注" under it, the name, the loan and repayment records, the VIP and
// credit marks, and the report and mail buttons. The screen fills and wires it.
class BorrowDetailsCell : public kit::TableViewCell {
  public:
    explicit BorrowDetailsCell(const std::string& reuseIdentifier);
    ~BorrowDetailsCell() override;

    std::shared_ptr<kit::Button> headimgBtn;
    std::shared_ptr<kit::Button> attentionBtn;
    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Label> borrowRecordLabel;
    std::shared_ptr<kit::Label> repayRecordLabel;
    std::shared_ptr<kit::ImageView> vipView;
    std::shared_ptr<kit::ImageView> LevelimgView;
    std::shared_ptr<kit::Button> ReportBtn;
    std::shared_ptr<kit::Button> MailBtn;
    // Never made: the row offers no calculator.
    std::shared_ptr<kit::Button> CalculateBtn;
};

}  // namespace mw
