#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The first row of a transfer's detail: the transferring user's avatar,
// masked name, VIP badge and credit level, the loan record ("借贷记录:"
// successful and failed) and the repayment record ("还款记录:" on time and
// overdue-repaid), and the follow ("+加关注"), report and mail buttons. The
// row only lays them out; the detail fills them and is the buttons' target.
class CreditorDetailsCell : public kit::TableViewCell {
  public:
    static constexpr double kHeight = 95;
    static constexpr const char* kFollowTitle = "+加关注";

    CreditorDetailsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CreditorDetailsCell() override;
    // Lays the row out (kit::make runs it).
    void init();

    std::shared_ptr<kit::ImageView> HeadimgView;
    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::ImageView> vipView;
    std::shared_ptr<kit::ImageView> LevelimgView;
    std::shared_ptr<kit::Button> attentionBtn;
    std::shared_ptr<kit::Button> ReportBtn;
    std::shared_ptr<kit::Button> MailBtn;
    // The four counts, each read directly before its caption.
    std::shared_ptr<kit::Label> BorrowsucceedLabel;
    std::shared_ptr<kit::Label> BorrowfailLabel;
    std::shared_ptr<kit::Label> repaymentnormalLabel;
    std::shared_ptr<kit::Label> repaymentabnormalLabel;
};

}  // namespace mw
