#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A tender-record row, 60 points high: the amount and the date along the top,
// the state badge and the bid number below. The caller sets the texts and the
// badge; the labels at the right stop short of the accessory.
class BidRecordsCell : public kit::TableViewCell {
  public:
    BidRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~BidRecordsCell() override;

    void layoutSubviews() override;

    // The badge behind the state text: light grey for a normal right, red
    // while it is being transferred, green once transferred out, and none for
    // any other state (so a reused row loses the colour it had).
    void setStateColor(std::int32_t status);

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> numLabel;
    std::shared_ptr<kit::ImageView> stateView;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> billidLabel;
};

}  // namespace mw
