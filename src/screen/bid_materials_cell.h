#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A bid's row with its audit materials: the title with the type picture
// after it, the counts of materials still to hand in and not passed under
// it, and the funding progress in a round badge at the right. The list sets
// every text and picture; the kinds differ only in the look below.
class BidMaterialsCell : public kit::TableViewCell {
  public:
    struct Look {
        // Before the count of materials still to hand in.
        const char* firstCaption;
        double progressFontSize;
        double progressX;
        double progressWidth;
        kit::TextAlignment progressAlignment;
    };

    ~BidMaterialsCell() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> typeView;
    std::shared_ptr<kit::Label> nopostLabel;
    std::shared_ptr<kit::Label> nopassLabel;
    std::shared_ptr<kit::ImageView> roundimgView;
    // Over the round badge.
    std::shared_ptr<kit::Label> progressLabel;

  protected:
    BidMaterialsCell(kit::TableViewCellStyle style, std::string reuseIdentifier, const Look& look);
};

}  // namespace mw
