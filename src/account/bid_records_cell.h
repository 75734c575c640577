#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A tender-record row, 60 points high: the bid number over the state icon and
// its text at the left, the amount over the date or number at the right. The
// caller sets the texts and the icon; the cell only places them, against the
// width its content has after the accessory.
class BidRecordsCell : public kit::TableViewCell {
  public:
    static constexpr double kSideWidth = 110;

    BidRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~BidRecordsCell() override;

    void layoutSubviews() override;

    std::shared_ptr<kit::Label> billidLabel;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::ImageView> stateView;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> numLabel;
};

}  // namespace mw
