#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the investments still being repaid: the title at the top, a green
// state badge and the amount on the second line, the "more" button and, at
// the right edge, the expand button. The screen sets the texts and the
// buttons' actions, tags and images; the cell only places them.
class ReceivingMoneyCell : public kit::TableViewCell {
  public:
    static constexpr const char* kMoreImage = "account_more";
    static constexpr double kExpandWidth = 60;
    static constexpr double kExpandHeight = 30;
    static constexpr double kExpandTop = 17.5;

    ReceivingMoneyCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~ReceivingMoneyCell() override;

    void layoutSubviews() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Button> expandBtn;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
