#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A second row design for fund records, with an expand arrow; no list uses
// it. Its views lie on the cell itself, in grey, sized from the cell's width
// when it is made; the arrow has no action.
class FundRecordCell : public kit::TableViewCell {
  public:
    static constexpr const char* kExpandImage = "expan_down_btn";
    static constexpr const char* kCollapseImage = "expand_up_btn";

    FundRecordCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~FundRecordCell() override;

    void init();

    std::string className() const override { return "FundRecordCell"; }

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> wayLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
