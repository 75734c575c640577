#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the over-limit applications: the amount with the state picture
// under it, the date at the top right and an arrow. The list fills it.
class ApplyRecordCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cellid";

    ApplyRecordCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~ApplyRecordCell() override;

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::ImageView> stateImg;
    std::shared_ptr<kit::Label> timeLabel;
    // Only shows that the row opens something; the row's selection does it.
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
