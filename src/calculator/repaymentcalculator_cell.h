#pragma once

#include <any>
#include <memory>
#include <string>

#include "calculator/repaymentcalculator_mode.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the repayment schedule: the period's number, its payment and the
// balance still owed, in red.
class RepaymentcalculatorCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "settingCell";
    static constexpr double kRowHeight = 40;

    RepaymentcalculatorCell(kit::TableViewCellStyle style, const std::string& reuseIdentifier);
    ~RepaymentcalculatorCell() override;

    std::string className() const override { return "RepaymentcalculatorCell"; }

    // Keeps the record; the labels follow at the next layout.
    void fillCellWithObject(std::shared_ptr<RepaymentcalculatorMode> record);
    // Places and fills the labels from a schedule record; anything else
    // leaves them as they are.
    void layoutSubviews() override;

    std::shared_ptr<RepaymentcalculatorMode> object;
    std::shared_ptr<kit::Label> num;
    std::shared_ptr<kit::Label> monPay;
    std::shared_ptr<kit::Label> stillPay;
};

}  // namespace mw
