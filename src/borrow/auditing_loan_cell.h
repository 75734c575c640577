#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of a bid awaiting full subscription: the title with the type picture
// after it, the counts of audit materials not handed in and not passed under
// it, and the progress in a round badge at the right. The list sets every
// text and picture.
class AuditingLoanCell : public kit::TableViewCell {
  public:
    AuditingLoanCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditingLoanCell() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> typeView;
    std::shared_ptr<kit::Label> nopostLabel;
    std::shared_ptr<kit::Label> nopassLabel;
    std::shared_ptr<kit::ImageView> roundimgView;
    // Over the round badge.
    std::shared_ptr<kit::Label> progressLabel;
};

}  // namespace mw
