#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the investments still being repaid: the title at the top; the
// green state badge and the amount on the second line; the "more" button and
// the expand button at the screen's right edge. The screen sets the texts and
// the buttons' actions, tags and images.
class ReceivingMoneyCell : public kit::TableViewCell {
  public:
    static constexpr const char* kMoreImage = "account_more";
    static constexpr const char* kExpandImage = "financial_expand_normal";
    static constexpr const char* kExpandSelectedImage = "financial_expand_selected";

    ReceivingMoneyCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~ReceivingMoneyCell() override;

    void init();
    void layoutSubviews() override;

    std::string className() const override { return "ReceivingMoneyCell"; }

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Button> expandBtn;
    std::shared_ptr<kit::Button> moreBtn;
    std::shared_ptr<kit::Label> moneyLabel;
};

}  // namespace mw
