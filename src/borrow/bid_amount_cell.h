#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A bid's row with its figures: the title with the type picture, then a
// status icon, the amount, the period and one more value after its caption
// (the annual rate or the repayment time). The list sets every text and
// picture. The kinds differ in the look below and in what they call the
// status icon, the period and the value, so each names them itself.
class BidAmountCell : public kit::TableViewCell {
  public:
    struct Look {
        // Empty: as wide as the row when it is made.
        std::optional<double> titleWidth;
        kit::Size statusSize;
        double moneyX;
        const char* caption;
        double captionX;
        double valueX;
    };

    ~BidAmountCell() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> typeView;
    std::shared_ptr<kit::Label> moneyLabel;

  protected:
    BidAmountCell(kit::TableViewCellStyle style, std::string reuseIdentifier, const Look& look);

    std::shared_ptr<kit::ImageView> statusImage_;
    std::shared_ptr<kit::Label> periodText_;
    std::shared_ptr<kit::Label> valueText_;
};

}  // namespace mw
