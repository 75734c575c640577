#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A completed investment's row: the title at the top; the state badge, the
// type badge and the amount on the second line. The screen sets the texts and
// the badge images; the right end stays free for the screen's own arrow.
class CompletedFinancialCell : public kit::TableViewCell {
  public:
    CompletedFinancialCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~CompletedFinancialCell() override;

    void init();

    std::string className() const override { return "CompletedFinancialCell"; }

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::ImageView> stateImg;
    std::shared_ptr<kit::ImageView> typeImg;
    std::shared_ptr<kit::Label> moneyLabel;
};

}  // namespace mw
