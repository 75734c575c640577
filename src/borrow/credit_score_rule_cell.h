#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A point rule's row: the rule's title centred across the top, the rule
// itself below it. Every row has the button to the audit-subject points,
// hidden; the page shows it on the first row only, after the text.
class CreditScoreRuleCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cellid";
    static constexpr double kRowHeight = 75;
    static constexpr const char* kSubjectsTitle = "查看积分明细";

    CreditScoreRuleCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CreditScoreRuleCell() override;

    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> ScoreLabel;
    // "查看积分明细": hidden until placed.
    std::shared_ptr<kit::Button> applysubjectsBtn;

    // Shows the button just after the rule's text, or hides it.
    void showApplysubjectsBtn(bool shown);
};

}  // namespace mw
